// The running program itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace jwwkit::platform {

// Full path of the program file (from the operating system, not from argv[0]).
std::filesystem::path ProgramPath();

// The program's arguments in UTF-8, the program's name first. On Windows they
// come from the UTF-16 command line, so names outside the ANSI code page arrive
// whole; elsewhere they are argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A write past the process's file-size limit then fails like a full disk,
// instead of ending the process with its temporary files left behind.
void FailWritesPastFileSizeLimit();

// Whether standard error goes to a terminal (where a progress line may be
// redrawn in place).
bool StandardErrorIsTerminal();

// Standard output and error carry the bytes as written (no line-end
// translation), so what a program prints is the same on every system.
void UseBinaryStandardStreams();

}  // namespace jwwkit::platform
