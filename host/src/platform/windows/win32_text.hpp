#pragma once

#include "core/result.hpp"

#include <windows.h>

#include <string>
#include <string_view>

namespace plumwick::windows_shell {

// UTF-8 ↔ UTF-16 for the wide Win32 calls; invalid sequences become U+FFFD.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// "<what>: <the system's message> (<code>)", for GetLastError codes and HRESULTs.
Error win32_error(std::string_view what, DWORD code = GetLastError());
Error hresult_error(std::string_view what, HRESULT result);

} // namespace plumwick::windows_shell
