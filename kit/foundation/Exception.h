#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// Toolkit exceptions, raised where the platform raises one (an index out of range, a bad
// argument). Handlers that are to catch toolkit exceptions catch exactly kit::Exception.
class Exception : public std::runtime_error {
  public:
    Exception(std::string name, const std::string& reason)
        : std::runtime_error(reason), _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    std::string reason() const { return what(); }

  private:
    std::string _name;
};

class NSRangeException : public Exception {
  public:
    explicit NSRangeException(const std::string& reason) : Exception("NSRangeException", reason) {}
};

class NSInvalidArgumentException : public Exception {
  public:
    explicit NSInvalidArgumentException(const std::string& reason)
        : Exception("NSInvalidArgumentException", reason) {}
};

}  // namespace kit
