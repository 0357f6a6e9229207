// A fresh folder in the temporary directory for as long as a test needs it, removed with all it
// holds when the test ends, however it ends: read-only entries a test made are made writable
// again first. And an environment variable set for a test's lifetime, then put back.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace test_support {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "hourmill-test-") {
#ifdef _WIN32
        // No mkdtemp here: names are tried until one is new.
        namespace fs = std::filesystem;
        const fs::path base = fs::temp_directory_path();
        for (unsigned n = static_cast<unsigned>(std::rand()) * 7919u + Clock();; ++n) {
            const fs::path folder = base / (prefix + std::to_string(n));
            std::error_code ec;
            if (fs::create_directory(folder, ec)) {
                path_ = folder.string();
                return;
            }
            if (ec && ec != std::errc::file_exists)
                throw std::runtime_error("mkdir " + folder.string());
        }
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
        path_ = pattern;
#endif
    }
    ~TempDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink(ec)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const {
        return path_;
    }
    std::string At(const std::string& name) const {
        return path_ + "/" + name;
    }

  private:
#ifdef _WIN32
    static unsigned Clock() {
        return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
#endif
    std::string path_;
};

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name, value.c_str());
    }
    ~ScopedEnv() { Set(name_.c_str(), old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        // An empty value removes the variable.
        ::_putenv_s(name, value ? value : "");
#else
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
#endif
    }
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace test_support
