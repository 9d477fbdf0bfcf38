// Checks for demo3-capture's flags that say what is wanted in plain words ("a whole number, 1 or
// more"), where CLI11's own ranges print the limits of a double in full.
#pragma once

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace demo3 {
namespace option_checks_detail {

template <typename Number>
std::string limits_in_words(Number min, Number max) {
  auto text = [](Number value) {
    if constexpr (std::is_integral_v<Number>) {
      return std::to_string(value);
    } else {
      std::string shortest(32, '\0');
      auto end = std::to_chars(shortest.data(), shortest.data() + shortest.size(), value).ptr;
      shortest.resize(end - shortest.data());
      return shortest;
    }
  };
  if (max == std::numeric_limits<Number>::max()) return text(min) + " or more";
  return "from " + text(min) + " to " + text(max);
}

template <typename Number>
CLI::Validator in_range(Number min, Number max, const std::string& kind) {
  std::string wanted = kind + ", " + limits_in_words(min, max);
  return CLI::Validator(
      [min, max, wanted](std::string& input) {
        Number value{};
        auto [end, error] = std::from_chars(input.data(), input.data() + input.size(), value);
        bool read = error == std::errc{} && end == input.data() + input.size() && !input.empty();
        if constexpr (!std::is_integral_v<Number>) read = read && std::isfinite(value);
        // "-0" reads as 0, but a sign where none is allowed is a mistake to point out.
        if (read && min >= 0 && input.front() == '-') read = false;
        if (read && value >= min && value <= max) return std::string{};
        return "must be " + wanted + " (not " + input + ")";
      },
      // The help shows the flag's own placeholder only; its text says the range.
      std::string{});
}

}  // namespace option_checks_detail

// A whole number from min to max (or from min on).
inline CLI::Validator whole_number(long long min, long long max = std::numeric_limits<long long>::max()) {
  return option_checks_detail::in_range(min, max, "a whole number");
}

// A number, fractions allowed, from min to max (or from min on).
inline CLI::Validator number(double min, double max = std::numeric_limits<double>::max()) {
  return option_checks_detail::in_range(min, max, "a number");
}

// One of the names, said as a list ("good, small or fine") when anything else is given.
inline CLI::Validator one_of(const std::vector<std::string>& names) {
  std::string wanted;
  for (std::size_t i = 0; i < names.size(); ++i) {
    wanted += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  return CLI::Validator(
      [names, wanted](std::string& input) {
        for (const auto& name : names) {
          if (input == name) return std::string{};
        }
        return "must be " + wanted + " (not " + input + ")";
      },
      std::string{});
}

}  // namespace demo3
