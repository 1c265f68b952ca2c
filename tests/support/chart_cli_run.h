#pragma once
// Running the chart program's entry in-process: the words after the program's name go in, the
// exit status and both output streams come back. Also parses JSON output, failing the test when
// it does not parse.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "cli/chart_cli.h"

namespace twf::test {

struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    std::vector<const char*> argv{"tarnwickfold-chart"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunChartCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

inline rapidjson::Document Json(const std::string& text)
{
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

}  // namespace twf::test
