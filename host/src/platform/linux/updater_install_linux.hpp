#pragma once

#include "core/result.hpp"
#include "updater/installer.hpp"

#include <filesystem>
#include <string_view>

namespace plumwick::linux_shell {

class ProgramStarter;

// The folder the program at `executable` is installed in, `<folder>/bin/<program>`,
// when this user may replace it: the folder and the one holding it must be
// writable (a per-user installation, not one of the system's packages).
Result<std::filesystem::path> replaceable_installation(const std::filesystem::path& executable);

// Where a package names its own version: the first line of this file.
inline constexpr std::string_view kPackageVersionFile = "share/plumwick-pet/version";

// Installs the per-user package (the installed tree as a gzip-compressed
// tar archive), downloaded into a file beside the installation: unpacks it
// into a fresh folder there, checks its program and its version, swaps the
// two folders in one step, removes the old version and arranges for the new
// version's program to start once this one has ended.
//
// An update cut short (the program killed while it downloads, unpacks or
// removes the old version) leaves its download or folder beside the
// installation; the next update removes them. From its first update on, a
// program holds a lock on the folder holding the installation, so that
// another copy of the program neither removes its files nor updates at the
// same time.
class TarballInstaller final : public updater::Installer {
public:
    // `executable`: the running program's own file, links resolved.
    TarballInstaller(std::filesystem::path executable, ProgramStarter& starter);
    ~TarballInstaller() override;

    TarballInstaller(const TarballInstaller&) = delete;
    TarballInstaller& operator=(const TarballInstaller&) = delete;

    Result<std::filesystem::path> new_package_file() override;
    Status install(const std::filesystem::path& package, const updater::SemVer& version) override;

private:
    // Takes the lock on the folder holding `installation` (kept until this
    // installer ends) and removes what earlier updates left there.
    Status own_updates_beside(const std::filesystem::path& installation);

    std::filesystem::path executable_;
    ProgramStarter& starter_;
    int lock_ = -1;
};

} // namespace plumwick::linux_shell
