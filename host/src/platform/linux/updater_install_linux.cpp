#include "platform/linux/updater_install_linux.hpp"

#include "platform/linux/updater_start_after_exit_linux.hpp"
#include "platform/linux/updater_unpack_linux.hpp"
#include "updater/package_version.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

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

// The names an update gives its download and its unpacked folder beside the installation.
std::string download_prefix(const fs::path& installation) { return "." + installation.filename().string() + ".download-"; }
std::string update_prefix(const fs::path& installation) { return "." + installation.filename().string() + ".update-"; }

// The downloads and folders that updates cut short left beside the installation.
void remove_leftovers(const fs::path& installation) {
    const std::string prefixes[] = {download_prefix(installation), update_prefix(installation)};
    std::vector<fs::path> left;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(installation.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        for (const auto& prefix : prefixes)
            if (name.starts_with(prefix)) left.push_back(entry.path());
    }
    for (const auto& path : left) fs::remove_all(path, error);
}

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

TarballInstaller::~TarballInstaller() {
    if (lock_ >= 0) close(lock_);
}

Status TarballInstaller::own_updates_beside(const fs::path& installation) {
    if (lock_ < 0) {
        const int folder = open(installation.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return cannot_update(installation, "cannot open " + installation.parent_path().string() + " (" +
                                                   std::strerror(errno) + ")");
        if (flock(folder, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(folder);
            if (error == EWOULDBLOCK) return cannot_update(installation, "another copy of the program is updating it");
            return cannot_update(installation, std::string("cannot lock the folder holding it (") + std::strerror(error) + ")");
        }
        lock_ = folder;
    }
    // Holding the lock, this program is the only one updating: whatever an
    // update left here was left by one that ended before finishing.
    remove_leftovers(installation);
    return success();
}

Result<fs::path> TarballInstaller::new_package_file() {
    auto installation = replaceable_installation(executable_);
    if (!installation) return installation.error();
    if (Status owned = own_updates_beside(*installation); !owned) return owned.error();
    // Beside the installation: on its file system and writable by this user alone.
    std::string pattern = (installation->parent_path() / (download_prefix(*installation) + "XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return cannot_update(*installation, std::string("no room beside it: ") + std::strerror(errno));
    close(fd);
    return fs::path(pattern);
}

Status TarballInstaller::install(const fs::path& package, const updater::SemVer& version) {
    auto installation = replaceable_installation(executable_);
    if (!installation) return installation.error();

    std::string pattern = (installation->parent_path() / (update_prefix(*installation) + "XXXXXX")).string();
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
