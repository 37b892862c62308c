// The Queen arena's death cinema: "StartQueenDeathCinema", which the Queen raises once she has slipped in
// her last stage, takes her body over and gives it back to the level.
creature queen ovActorQueen
event StartQueenDeathCinema
thread Death StartQueenDeathCinema
{
triggerEvent CutSceneStartEvent
command queen DoCutscene
waitTime 2.0
triggerEvent CutSceneOverRestartGame
command queen Return
}
