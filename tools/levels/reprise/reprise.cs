// The reprise's own script: once the stage's opening scene is over it dips the picture to black and back.
thread Dip
{
waitEvent CutSceneOverRestartGame
specialEffect fadeToBlack 0.3
specialEffect fadeFromBlack 0.3
}
