// The Dezev arena's cut-scenes. The intro runs from the level's start, the fight waiting: the Dezev takes
// its body for the scene, uncloaks, presents its arms and goes back to its fight. "DezevDeadEvent" starts
// the death: the Dezev dies, rises again, points and lowers its arm, talks for two seconds and slumps.
creature dezev ovActorDezev
event DezevDeadEvent
thread Intro
{
triggerEvent CutSceneStartEvent
command dezev BeginIntro
waitTime 0.5
command dezev Uncloak
waitTime 1.5
command dezev PresentArms
waitTime 1.0
command dezev EndCutscene
triggerEvent CutSceneOverRestartGame
command dezev Return
}
thread Death DezevDeadEvent
{
triggerEvent CutSceneStartEvent
command dezev BeginDeath
command dezev Die
waitTime 1.0
command dezev Recover
waitTime 0.5
command dezev Point
waitTime 0.5
command dezev Unpoint
waitTime 0.5
command dezev Talk Float(2.0)
waitTime 2.0
command dezev Slump
waitTime 1.0
triggerEvent CutSceneOverRestartGame
command dezev Return
}
