// Sets TZ for the life of the guard and puts back what was there before.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class TzGuard {
  public:
    explicit TzGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TzGuard() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TzGuard(const TzGuard&) = delete;
    TzGuard& operator=(const TzGuard&) = delete;

  private:
    std::optional<std::string> saved_;
};
