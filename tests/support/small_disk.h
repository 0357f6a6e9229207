// A small file system of its own, mounted on a folder for a test's length, on which writes
// fail for real once it is full (ENOSPC). Only root may mount one: elsewhere Mounted() is
// false, and the test skips. Under Wine the host mounts it, on the folder's host name.
#pragma once

#include <filesystem>
#include <string>

#include "support/printed_pdf.h"

namespace test_support {

class SmallDisk {
  public:
    SmallDisk(const std::string& folder, int kilobytes) : host_(HostPath(folder)) {
        std::filesystem::create_directories(folder);
        const std::string answer =
            CommandOutput("mount -t tmpfs -o size=" + std::to_string(kilobytes) +
                          "k hourmill-small " + ShellQuoted(host_) + " 2>&1 && echo mounted");
        mounted_ = answer.find("mounted") != std::string::npos;
    }
    ~SmallDisk() {
        if (mounted_) CommandOutput("umount " + ShellQuoted(host_));
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    std::string host_;
    bool mounted_ = false;
};

}  // namespace test_support
