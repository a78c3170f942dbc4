#pragma once

#include <filesystem>

namespace plumwick::windows_shell {

// The running program's executable and its folder.
std::filesystem::path program_file();
std::filesystem::path program_folder();

// `%LOCALAPPDATA%\<application identifier>`: the page's local storage and the
// engine's caches live here, apart from the install folder, so that they
// survive updates and reinstalls.
std::filesystem::path local_user_data_folder();

} // namespace plumwick::windows_shell
