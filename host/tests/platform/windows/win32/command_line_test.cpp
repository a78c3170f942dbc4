/*
 * Checks that command_line joins a program path and its arguments into one line that
 * CommandLineToArgvW splits back into exactly the same strings. The parameters cover empty text,
 * spaces, tabs, embedded quotes, trailing and doubled backslashes, UNC paths and non-ASCII text,
 * and a separate test checks that plain arguments are left unquoted.
 */
#include "platform/windows/command_line.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

using namespace plumwick::windows_shell;

namespace {

// Copies each argument out of the array that CommandLineToArgvW allocates, then frees that array
// with LocalFree.
std::vector<std::wstring> read_back(const std::wstring& line) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> list(arguments, arguments + count);
    LocalFree(arguments);
    return list;
}

class QuotedArgument : public testing::TestWithParam<std::wstring> {};

} // namespace

TEST_P(QuotedArgument, ReadsBackUnchangedThroughCommandLineToArgvW) {
    std::vector<std::wstring> arguments{L"/P", GetParam(), L"last"};
    auto line = command_line(L"C:\\Users\\Ada Lovelace\\AppData\\Local\\Temp\\setup.exe", arguments);
    auto read = read_back(line);
    // Four pieces are expected: the program plus the three arguments; on failure the built line is
    // printed.
    ASSERT_EQ(read.size(), 4u) << std::string(line.begin(), line.end());
    // The program path contains a space, so it must come back as one piece.
    EXPECT_EQ(read[0], L"C:\\Users\\Ada Lovelace\\AppData\\Local\\Temp\\setup.exe");
    EXPECT_EQ(read[2], GetParam());
    EXPECT_EQ(read[3], L"last");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, QuotedArgument,
    testing::Values(L"plain", L"", L"with space", L"tab\there", L"say \"hi\"", L"\"", L"trailing\\",
                    L"C:\\Program Files\\Plumwick Pet\\", L"back\\\\\"quote", L"\\\\server\\share",
                    L"C:\\Users\\\u674e\u96f7\\AppData\\Local\\Temp\\plumwick-pet-update-1\\setup.exe",
                    L"emoji \U0001F43E"));

TEST(CommandLine, LeavesSimpleArgumentsUnquoted) {
    std::vector<std::wstring> arguments{L"/P", L"/R", L"/UPDATE", L"/ARGS"};
    // Arguments without spaces or quotes are joined with single spaces and get no quotes.
    EXPECT_EQ(command_line(L"C:\\t\\setup.exe", arguments), L"C:\\t\\setup.exe /P /R /UPDATE /ARGS");
}
