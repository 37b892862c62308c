# Read by ctest after the listed suites: the tables of damaged files start the built game 25 and 92
# times under the sanitizers, the run script plays the demo level's whole fight, the whole game its film,
# front end, fight and cut-scene, each boss's and the ambush's script thousands of steps, the front-end
# scripts boot through the pre-game screens (so do the suite's other level runs together): on two busy
# cores each outlasts the default limit, so they get more, and their runs' watchdog (SH_MainTest.cpp's
# WatchdogSeconds) a minute less: a run slowed by the load ends by the test's limit, not the usual 300 s.
set_tests_properties([=[shMainTest.EachDamagedLevelFileIsNamedWhereThePlayGoesOnOrStops]=]
                     [=[shMainTest.EachDamagedFightFileIsNamedWhereThePlayGoesOnOrStops]=]
                     [=[shMainTest.TheRunScriptPicksTheSecondSectionAndPlaysTheDemoLevel]=]
                     [=[shMainTest.TheGalleryScriptMeetsEachKindWhichAttacksIsHitDiesAndGivesItsBodyBack]=]
                     [=[shMainTest.TheMutantScriptFightsTheMutantToItsDeathEvent]=]
                     [=[shMainTest.TheMechScriptFightsTheMechPartByPartToItsDeath]=]
                     [=[shMainTest.TheQueenScriptFightsTheQueenThroughHerStagesToHerDeathCinema]=]
                     [=[shMainTest.TheZazadiScriptFightsTheZazadiToItsDeathEvent]=]
                     [=[shMainTest.TheAmbushScriptFightsEachGunnerThroughItsActionOption]=]
                     [=[shDezevArenaTest.TheScriptFightsTheDezevThroughARotationToItsDeathScene]=]
                     [=[shWholeGameTest.TheRunScriptPlaysFilmTitleNewGameBriefingFightAndCutScene]=]
                     [=[shMainTest.TheClassifiedSectionVisitsTheViewersAndSlidesThenLabelsTheCreatures]=]
                     [=[shMainTest.TheFrontEndSectionBootsThroughLanguageLegalTitleAndPreGameIntoTheLevel]=]
                     [=[shMainTest.TheMenusScriptVisitsTheOtherPreGameScreensAndWatchesTheBriefingToItsEnd]=]
                     [=[shResultsRunTest.WithACardChosenThePostGameSavesThePositionBeforeTheResults]=]
                     PROPERTIES TIMEOUT 900 ENVIRONMENT "ORV_TEST_WATCHDOG_S=840")
# The longest runs' traces are megabytes, read whole by the test: its heap is the program's own size.
set_tests_properties([=[shMainTest.TheMutantScriptFightsTheMutantToItsDeathEvent]=]
                     [=[shMainTest.TheGalleryScriptMeetsEachKindWhichAttacksIsHitDiesAndGivesItsBodyBack]=]
                     [=[shMainTest.TheMechScriptFightsTheMechPartByPartToItsDeath]=]
                     [=[shMainTest.TheQueenScriptFightsTheQueenThroughHerStagesToHerDeathCinema]=]
                     [=[shWholeGameTest.TheRunScriptPlaysFilmTitleNewGameBriefingFightAndCutScene]=]
                     PROPERTIES ENVIRONMENT "ORV_CLOCK=virtual;ORV_HEAP_BYTES=134217728")
# In a fresh build folder ctest starts the longest tests first by their costs (afterwards by the times it
# measured): their wall seconds two at a time on 2 cores, in the sanitizer build and in the optimised one,
# so that neither ends on one long test while the other cores idle.
if(ORV_TESTS_SANITIZED)
    set(orv_long_tests
        106 shMainTest.TheMenusScriptVisitsTheOtherPreGameScreensAndWatchesTheBriefingToItsEnd
        97 shMainTest.TheFrontEndSectionBootsThroughLanguageLegalTitleAndPreGameIntoTheLevel
        89 shResultsRunTest.WithACardChosenThePostGameSavesThePositionBeforeTheResults
        81 shMainTest.TheClassifiedSectionVisitsTheViewersAndSlidesThenLabelsTheCreatures
        73 shMainTest.EachDamagedFightFileIsNamedWhereThePlayGoesOnOrStops
        62 shMainTest.HoldingFireOnTheSkragsShowsTheLockOnMarkers
        57 shMainTest.TheRunScriptPicksTheSecondSectionAndPlaysTheDemoLevel
        38 shMainTest.TheInGameMenusPauseAskToQuitStayResumeAndHoldForAPulledPad
        38 shMainTest.TheSavesSectionLoadsMakesAndDeletesTheTitlesSavedGames
        33 shMainTest.WithADataArchiveTheLevelPlaysFromTheArchiveAndTheDisc
        32 shMainTest.ThePlayerTurningRoundHearsTheAmbientLoopWithTheOtherEar
        29 shResultsRunTest.ThePostGameWithoutAGameShowsTheTimeAndTheLevelBonusThenTheRunEnds
        29 shDezevArenaTest.TheScriptFightsTheDezevThroughARotationToItsDeathScene
        26 shMainTest.TheStreetScriptFightsTheSharkGuyAcrossItsCombatGridToItsDeath)
else()
    set(orv_long_tests
        85 shMainTest.TheGalleryScriptMeetsEachKindWhichAttacksIsHitDiesAndGivesItsBodyBack
        77 shWholeGameTest.TheRunScriptPlaysFilmTitleNewGameBriefingFightAndCutScene
        64 shMainTest.TheMutantScriptFightsTheMutantToItsDeathEvent
        50 shMainTest.TheQueenScriptFightsTheQueenThroughHerStagesToHerDeathCinema
        48 shMainTest.TheMenusScriptVisitsTheOtherPreGameScreensAndWatchesTheBriefingToItsEnd
        46 shMainTest.TheAmbushScriptFightsEachGunnerThroughItsActionOption
        42 shMainTest.TheZazadiScriptFightsTheZazadiToItsDeathEvent
        36 shDezevArenaTest.TheScriptFightsTheDezevThroughARotationToItsDeathScene
        34 shMainTest.TheMechScriptFightsTheMechPartByPartToItsDeath
        34 shMainTest.TheFrontEndSectionBootsThroughLanguageLegalTitleAndPreGameIntoTheLevel
        23 shMainTest.EachDamagedFightFileIsNamedWhereThePlayGoesOnOrStops
        22 shMainTest.TheClassifiedSectionVisitsTheViewersAndSlidesThenLabelsTheCreatures)
endif()
# The other long tests keep the cost the suites' listing gives them, below these.
while(orv_long_tests)
    list(POP_FRONT orv_long_tests seconds name)
    math(EXPR seconds "${seconds} + 100")
    set_tests_properties(${name} PROPERTIES COST ${seconds})
endwhile()
