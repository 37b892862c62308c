# Read by ctest after the listed suites: the table of damaged level files starts the built game 25
# times under the sanitizers, and the run script plays the demo level's whole fight (so do the suite's
# other level runs together), so they get more than the default limit.
set_tests_properties([=[shMainTest.EachDamagedLevelFileIsNamedWhereThePlayGoesOnOrStops]=]
                     [=[shMainTest.TheRunScriptPicksTheSecondSectionAndPlaysTheDemoLevel]=] [=[shMainTest]=]
                     PROPERTIES TIMEOUT 900)
