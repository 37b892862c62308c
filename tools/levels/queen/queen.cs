// The Queen arena's death cinema: "StartQueenDeathCinema", which the Queen raises once she has slipped in
// her last stage, takes her body over and gives it back to the level. The scene cannot be skipped and the
// player's weapon is locked for it; her body bursts in gloop three times (the throes, started by
// "QueenThroes" and run again twice), each burst with a ball of fire over her and the view shaken, while the
// player turns to look about, talks, calls in, rolls, watches and gives chase, then steps back from her; last
// the screen flashes her colour. Each throe the camera takes a shot from beside her and a helicopter, a
// model of the scene's own, sweeps low over the roof.
actor hero Player
actor cam Camera
actor chopper Helicopter
creature queen ovActorQueen
event StartQueenDeathCinema
event QueenThroes
keyframeDef beside (-12 -10 134) (1 0 0 0) 60
curve retreat false (-2.6 0 130) (-1 0 0) (1 0 0 0) 60 (-5.6 0 130) (-1 0 0) (1 0 0 0) 60
curve sweep false (-20 20 140) (1 -1 0) (1 0 0 0) 60 (20 -20 140) (1 -1 0) (1 0 0 0) 60
thread Death StartQueenDeathCinema
{
triggerEvent CutSceneStartEvent
command this EnableEarlyOut Bool(false)
command PlayerWeapon Lock
command queen DoCutscene
makeVisible chopper true
triggerEvent QueenThroes
command hero Target Bool(false)
command hero LookRight Float(0.25)
waitTime 0.25
command hero LookRightBack Float(0.25)
waitTime 0.25
command this ResetThread String(Throes)
command hero LookLeftBack Float(0.25)
waitTime 0.25
command hero HighAngryTalk Float(0.25)
waitTime 0.25
command this ResetThread String(Throes)
command hero TalkHips Float(0.25)
waitTime 0.25
command hero TalkArmsDown Float(0.25)
waitTime 0.25
command hero TalkArmsFolded Float(0.25)
waitTime 0.25
command hero Communicate Float(0.25)
waitTime 0.25
command hero PushButton
waitTime 0.25
command hero DiveRoll
waitTime 0.25
command hero LandFromRoll
waitTime 0.25
command hero WatchMegaPhone
waitTime 0.25
command hero ChaseHim
waitTime 0.25
move hero retreat 0.5
command Explosions ScreenFlash Vector4D(0.33,0.55,0.6,1.0) Float(0.2) Float(2.0)
makeVisible chopper false
triggerEvent CutSceneOverRestartGame
command queen Return
}
// One throe: gloop bursts from her body, a ball of fire with its sparks, blast wave and flare goes off over
// her and the view shakes; the camera cuts to beside her while the helicopter passes, the view shakes again
// along her height and the camera turns to her stomach until the next throe.
thread Throes QueenThroes
{
doAction burst command GloopEffect QueenGloop Vector3D(0,0,132)
command Explosions Generic Vector3D(0,0,133) Float(1.0) String(1101)
command Explosions CamShake1 Vector3D(0,0,130) Bool(true)
keyframe cam beside
move chopper sweep 0.2
command Explosions CamShake2 Vector3D(0,0,130) Vector3D(0,0,1) Vector4D(0.2,0.1,0.5,1.0)
cameraInterest cam queen CollGeo_Stomach
}
