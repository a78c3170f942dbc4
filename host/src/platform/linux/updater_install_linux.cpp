#include "platform/linux/updater_install_linux.hpp"

#include "platform/linux/updater_start_after_exit_linux.hpp"
#include "platform/linux/updater_unpack_linux.hpp"
#include "updater/package_version.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

namespace plumwick::linux_shell {

namespace {

namespace fs = std::filesystem;

Error cannot_update(const fs::path& installation, const std::string& why) {
    return Error{"the installation at " + installation.string() + " cannot be updated: " + why};
}

// Removes a folder on every way out unless told to keep it.
class FolderGuard {
public:
    explicit FolderGuard(fs::path folder) : folder_(std::move(folder)) {}
    ~FolderGuard() {
        if (folder_.empty()) return;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    void keep() { folder_.clear(); }

private:
    fs::path folder_;
};

// The first line of the package's version file, if it has one.
std::optional<std::string> named_version(const fs::path& unpacked) {
    std::ifstream in(unpacked / kPackageVersionFile);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

} // namespace

Result<fs::path> replaceable_installation(const fs::path& executable) {
    const fs::path bin = executable.parent_path();
    const fs::path installation = bin.parent_path();
    if (!executable.is_absolute() || bin.filename() != "bin" || installation == installation.parent_path())
        return cannot_update(executable.parent_path(), "the program is not in a `bin` folder of its own installation");
    if (access(installation.c_str(), W_OK) != 0)
        return cannot_update(installation, "this user may not change it (" + std::string(std::strerror(errno)) + ")");
    if (access(installation.parent_path().c_str(), W_OK) != 0)
        return cannot_update(installation, "this user may not change " + installation.parent_path().string() + " (" +
                                               std::strerror(errno) + ")");
    return installation;
}

TarballInstaller::TarballInstaller(fs::path executable, ProgramStarter& starter)
    : executable_(std::move(executable)), starter_(starter) {}

Result<fs::path> TarballInstaller::new_package_file() {
    auto installation = replaceable_installation(executable_);
    if (!installation) return installation.error();
    // Beside the installation: on its file system and writable by this user alone.
    std::string pattern =
        (installation->parent_path() / ("." + installation->filename().string() + ".download-XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return cannot_update(*installation, std::string("no room beside it: ") + std::strerror(errno));
    close(fd);
    return fs::path(pattern);
}

Status TarballInstaller::install(const fs::path& package, const updater::SemVer& version) {
    auto installation = replaceable_installation(executable_);
    if (!installation) return installation.error();

    std::string pattern = (installation->parent_path() / ("." + installation->filename().string() + ".update-XXXXXX"))
                              .string();
    if (!mkdtemp(pattern.data())) return cannot_update(*installation, std::string("no room beside it: ") + std::strerror(errno));
    const fs::path staging = pattern;
    FolderGuard remove_staging(staging);

    if (Status unpacked = unpack_tarball_file(package, staging); !unpacked) return unpacked;
    if (Status same = updater::check_package_version(named_version(staging), version, kPackageVersionFile); !same)
        return same;
    const fs::path program = staging / "bin" / executable_.filename();
    struct stat info{};
    if (lstat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & S_IXUSR))
        return Error{"the update holds no program bin/" + executable_.filename().string()};
    struct stat current{};
    if (stat(installation->c_str(), &current) == 0) chmod(staging.c_str(), current.st_mode & 07777);

    // The program's path stays the same across the swap, so the waiting
    // start can be set up first and called off if the swap fails.
    auto pending = starter_.start_after_exit(*installation / "bin" / executable_.filename());
    if (!pending) return pending.error();
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, installation->c_str(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        (*pending)->cancel();
        return cannot_update(*installation, std::string("the new version could not be switched in (") +
                                                std::strerror(error) + ")");
    }
    // `staging` now holds the old version, which the guard removes; this
    // process keeps running from its open files until it ends, and then the
    // waiting start runs the new version.
    return success();
}

} // namespace plumwick::linux_shell
