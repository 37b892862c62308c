# Read by ctest after the listed suites: the tables of damaged files start the built game 25 and 92
# times under the sanitizers, the run script plays the demo level's whole fight and the Mutant's script
# its 3,000 steps, the classified script boots through the front end and its extras into the level (so
# do the suite's other level runs together), so they get more than the default limit.
set_tests_properties([=[shMainTest.EachDamagedLevelFileIsNamedWhereThePlayGoesOnOrStops]=]
                     [=[shMainTest.EachDamagedFightFileIsNamedWhereThePlayGoesOnOrStops]=]
                     [=[shMainTest.TheRunScriptPicksTheSecondSectionAndPlaysTheDemoLevel]=]
                     [=[shMainTest.TheGalleryScriptMeetsEachKindWhichAttacksIsHitDiesAndGivesItsBodyBack]=]
                     [=[shMainTest.TheMutantScriptFightsTheMutantToItsDeathEvent]=]
                     [=[shMainTest.TheClassifiedSectionVisitsTheViewersAndSlidesThenLabelsTheCreatures]=]
                     PROPERTIES TIMEOUT 900)
# The longest runs' traces are megabytes, read whole by the test: its heap is the program's own size.
set_tests_properties([=[shMainTest.TheMutantScriptFightsTheMutantToItsDeathEvent]=]
                     [=[shMainTest.TheGalleryScriptMeetsEachKindWhichAttacksIsHitDiesAndGivesItsBodyBack]=]
                     [=[shMainTest.TheMechScriptFightsTheMechPartByPartToItsDeath]=]
                     [=[shMainTest.TheQueenScriptFightsTheQueenThroughHerStagesToHerDeathCinema]=]
                     [=[shWholeGameTest.TheRunScriptPlaysFilmTitleNewGameBriefingFightAndCutScene]=]
                     PROPERTIES ENVIRONMENT "ORV_CLOCK=virtual;ORV_HEAP_BYTES=134217728")
