// The Queen arena's death cinema: "StartQueenDeathCinema", which the Queen raises once she has slipped in
// her last stage, takes her body over and gives it back to the level. The scene cannot be skipped and the
// player's weapon is locked for it; her body bursts in gloop three times (the throes, started by
// "QueenThroes" and run again twice), each burst with a ball of fire over her and the view shaken, while the
// player turns to look about, talks, calls in, rolls, watches and gives chase; last the screen flashes her
// colour.
actor hero Player
creature queen ovActorQueen
event StartQueenDeathCinema
event QueenThroes
thread Death StartQueenDeathCinema
{
triggerEvent CutSceneStartEvent
command this EnableEarlyOut Bool(false)
command PlayerWeapon Lock
command queen DoCutscene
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
command Explosions ScreenFlash Vector4D(0.33,0.55,0.6,1.0) Float(0.2) Float(0.6)
triggerEvent CutSceneOverRestartGame
command queen Return
}
// One throe: gloop bursts from her body, a ball of fire with its sparks, blast wave and flare goes off over
// her and the view shakes, then shakes again along her height.
thread Throes QueenThroes
{
command GloopEffect QueenGloop Vector3D(0,0,132)
command Explosions Generic Vector3D(0,0,133) Float(1.0) String(1101)
command Explosions CamShake1 Vector3D(0,0,130) Bool(true)
waitTime 0.2
command Explosions CamShake2 Vector3D(0,0,130) Vector3D(0,0,1) Vector4D(0.2,0.1,0.5,1.0)
}
