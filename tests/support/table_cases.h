#pragma once
// Tables of cases: one check run on every row, each under a trace that names the row, so
// a failure says which input it came from.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zant::test {

// A row's name: its name field when it has one, else its place in the table.
template <typename Case>
std::string case_label(const Case& c, std::size_t index) {
  if constexpr (requires { c.name; }) {
    return std::string(c.name);
  } else {
    return "case " + std::to_string(index);
  }
}

// Runs check(row) on every row of cases, in order, each under SCOPED_TRACE(its label).
template <typename Cases, typename Check>
void for_each_case(const Cases& cases, Check&& check) {
  std::size_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(case_label(c, index++));
    check(c);
  }
}

// The same with each row traced by label(row): for tables whose rows have no name.
template <typename Cases, typename Label, typename Check>
void for_each_case(const Cases& cases, Label&& label, Check&& check) {
  for (const auto& c : cases) {
    SCOPED_TRACE(label(c));
    check(c);
  }
}

}  // namespace zant::test
