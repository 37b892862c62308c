# Read by ctest after the listed suites: the table of damaged level files starts the built game 25
# times under the sanitizers, so it gets more than the default limit.
set_tests_properties([=[shMainTest.EachDamagedLevelFileIsNamedWhereThePlayGoesOnOrStops]=] PROPERTIES TIMEOUT 900)
