// The reactor core arena's opening. The trigger sphere at the player's start fires "ZivuvodFight": the
// fat brother fires his laser down at the lower deck below him, and a moment later the short brother
// starts his fight; both go back to the level.
creature fat ovActorZivuvodFat
creature short ovActorZivuvodShort
event ZivuvodFight
thread Opening ZivuvodFight
{
command fat ShootAt Int(0) Vector3D(3.98,-0.1,-9.1)
waitTime 1.0
command short Fight
command fat Return
command short Return
}
