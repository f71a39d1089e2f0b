#pragma once
// Runs the built arviewer as a subprocess and reads what it wrote.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace arviewertest {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes make the shell pass spaces and dollar signs through unchanged; the text itself
// must not contain one.
inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Each test gets its own folder below the test's working folder.
class ArviewerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::current_path() / "arviewer_runs" / info->name();
        // Clearing first keeps the output of an earlier run from satisfying a check.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = dir_ / name;
        std::ofstream(file) << text;
        return file;
    }

    // With a time limit, a run that is still going then is stopped and
    // ends with status 124.
    Outcome Arviewer(const std::vector<std::string>& args, int timeLimitSeconds = 0) const {
        std::string command = Quoted(ARV_VIEWER_BINARY);
        if (timeLimitSeconds > 0) command = "timeout -k 5 " + std::to_string(timeLimitSeconds) + " " + command;
        for (const auto& a : args) command += " " + Quoted(a);
        command += " >" + Quoted((dir_ / "stdout.txt").string()) + " 2>" + Quoted((dir_ / "stderr.txt").string());
        const int raw = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = ReadFile(dir_ / "stdout.txt");
        o.err = ReadFile(dir_ / "stderr.txt");
        return o;
    }

    static std::string Data(const std::string& name) { return std::string(ARV_TEST_DATA) + "/" + name; }
    // A run of a scene and a session of the test data, writing into Out().
    Outcome RunData(const std::string& scene, const std::string& session) const {
        return Arviewer({"--scene", Data(scene), "--session", Data(session), "--out", Out().string(), "--resources",
                         ARV_TEST_RESOURCES});
    }
    // SetUp does not create this folder, so its existence shows that the viewer made it.
    fs::path Out() const { return dir_ / "out"; }

    fs::path dir_;
};

// Log lines without their time stamps, and their times.
struct LogLine {
    double time;
    std::string level;
    std::string text;
};
inline std::vector<LogLine> ReadLog(const fs::path& file) {
    std::vector<LogLine> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream parts(line);
        LogLine l;
        parts >> l.time >> l.level;
        // Skips the blanks after the level and takes the rest whole, so "0.3 Info two words" keeps
        // "two words" as its text.
        std::getline(parts >> std::ws, l.text);
        lines.push_back(l);
    }
    return lines;
}

}  // namespace arviewertest
