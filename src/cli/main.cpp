#include <iostream>

#include "cli/chart_cli.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return twf::RunChartCli(argc, argv, std::cin, std::cout, std::cerr, twf::StandardFiles{});
}
