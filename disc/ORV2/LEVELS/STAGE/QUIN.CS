// Quin's own script on the stage: as the level starts he falls silent, a pose only Quin has.
actor hero Player
thread Quiet
{
waitTime 0.2
command hero Silent
}
