// The reactor core arena's cut-scenes. The trigger sphere at the player's start fires "ZivuvodFight":
// the fat brother fires his laser down across the pit at the core, and a moment later the short brother
// starts his fight; both go back to the level. The short brother's death ("CoreDownLiftEvent") wakes the
// tall one on the lower deck: the camera leaves the player for a shot from over the pit down at the
// lower deck where he stands (from 14.5 out from the core's axis on his bearing, at height 1, turned to
// his chest), then goes back to the player. A skip ends the shot at once.
actor cam Camera
creature fat ovActorZivuvodFat
creature short ovActorZivuvodShort
event ZivuvodFight
event CoreDownLiftEvent
keyframeDef lowerDeck (-10.25 -18.25 1) (0.8052 -0.1876 0.4529 0.3335) 60
thread Opening ZivuvodFight
{
command fat ShootAt Int(0) Vector3D(2.92,-2.19,4)
waitTime 1.0
command short Fight
command fat Return
command short Return
}
thread TallWakes CoreDownLiftEvent
{
triggerEvent CutSceneStartEvent
keyframe cam lowerDeck
waitTime 1.6
triggerEvent CutSceneOverRestartGame
}
thread CleanUp
{
triggerEvent CutSceneOverRestartGame
}
