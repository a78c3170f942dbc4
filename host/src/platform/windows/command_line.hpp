#pragma once

#include <span>
#include <string>
#include <string_view>

namespace plumwick::windows_shell {

// One argument quoted so that CommandLineToArgvW (and the C runtime) reads
// it back unchanged: in quotes when it is empty or holds white space or a
// quote, with backslashes doubled before a quote and before the closing quote.
std::wstring quote_argument(std::wstring_view argument);

// The program and its arguments as one command line.
std::wstring command_line(std::wstring_view program, std::span<const std::wstring> arguments);

} // namespace plumwick::windows_shell
