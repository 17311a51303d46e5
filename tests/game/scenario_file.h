// The runner scripts kept under scenarios/, read for the game tests that replay them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace gametest {

inline std::string scenarioFile(const std::string& name) {
  std::ifstream in(std::string(TADKA_TEST_FIXTURES) + "/../../scenarios/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace gametest
