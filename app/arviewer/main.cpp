// arviewer: the app, run headless (see arviewer --help).
#include <iostream>

#include "app/arviewer/CommandLine.h"
#include "app/arviewer/Runner.h"

int main(int argc, char** argv) {
    arviewer::RunOptions options;
    if (auto status = arviewer::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
    return arviewer::Run(options, std::cout, std::cerr);
}
