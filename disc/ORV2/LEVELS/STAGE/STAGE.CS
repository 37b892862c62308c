// The stage's opening cut-scene, played as the level starts: the camera cuts to a shot beside the player
// and turns to his head, he strikes his poses and fires once at the Skrag ahead, which the scene borrows
// for its leap (a pop at two points of the leap) and hides a moment while the camera shakes; the screen
// flashes white and dips to black, and the Skrag and the view go back to the level. A skip fades back in at
// once.
actor cam Camera
actor hero Player
creature beast ovActorSkrag
event StageBow
event StageLook
keyframeDef front (4 -4 2) (1 0 0 0) 60
curve sweep false (4 -4 2) (1 0 0) (1 0 0 0) 60 (0 -8 6) (-1 0 0) (1 0 0 0) 45
animSoundSync Skrag LEAP Pickup_Pop (0.2,0.6) 1.0
thread Opening
{
waitTime 0.5
triggerEvent CutSceneStartEvent
specialEffect hudOff 0
specialEffect fadeFromBlack 0.5
keyframe cam front
triggerEvent StageLook
waitTime 0.5
command hero Hero Float(0.5)
command hero Talk Float(0.5)
command hero Nod
command hero LookLeft Float(0.3)
command hero LookBack Float(0.3)
command hero TargetPos Vector3D(12,0,1)
command hero ShootAt Vector3D(12,0,1)
command hero UnTargetPos
playAnim beast LEAP once 1.0
triggerEvent StageBow
move cam sweep 1
makeVisible beast false
specialEffect cameraShake 0.5 0.1 0 0 0.2 0.5
makeVisible beast true
specialEffect fadeToWhite 0.3
specialEffect fadeFromWhite 0.3
specialEffect fadeToBlack 0.3
specialEffect fadeFromBlack 0.3
specialEffect hudOn 0
command beast Return
triggerEvent CutSceneOverRestartGame
}
// The bow: the arms folded while the camera sweeps.
thread Bow StageBow
{
doAction bow command hero FoldArms Float(0.4)
}
// The camera's interest stays on the head until the next shot takes the camera.
thread Look StageLook
{
cameraInterest cam hero Head timeToTake 0.5
}
thread CleanUp
{
specialEffect fadeFromBlack 0
triggerEvent CutSceneOverRestartGame
}
