// The demo level's cut-scene. The trigger sphere on the first walk fires "DemoCutScene" beside
// "DemoGo" (at step 43 of the run); 23.4 s later, once the fight's last walk is over, the cut-scene
// starts: the letterbox bars close in, the camera leaves the player for a keyframe over the floor and glides along a curve while the
// head-up display shows the weapon's new level ("Level N") and a sound plays, then the bars open and
// the game goes on. A skip stops the story and "CleanUp" ends the cut-scene at once.
actor cam Camera
actor hero Player
event DemoCutScene
keyframeDef overlook (2 -6 4) (1 0 0 0) 60
curve glide false (2 -6 4) (1 0 0) (1 0 0 0) 60 (6 -6 3) (1 0 0) (1 0 0 0) 50
thread Story DemoCutScene
{
waitTime 23.4
triggerEvent CutSceneStartEvent
specialEffect cropIn 0.5
keyframe cam overlook
command PlayerWeapon Upgrade
playSound Pickup_Pop Vector3D(6,2,0) false 0.5
move cam glide 2
specialEffect cropOut 0.5
triggerEvent CutSceneOverRestartGame
}
thread CleanUp
{
specialEffect cropOut 0
triggerEvent CutSceneOverRestartGame
}
