#pragma once
// The one log a test's recording fakes write into, in the order things happen to them.

#include <string_view>
#include <vector>

namespace ovTest
{

// Literals only: the views outlive every test.
using EventLog = std::vector<std::string_view>;

} // namespace ovTest
