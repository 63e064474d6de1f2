#pragma once
/// An exception that carries the kind of failure beside its text, so callers can tell
/// failures apart without parsing messages.

#include <stdexcept>
#include <string>

namespace vandrel
{

template <class Kind> class Failure : public std::runtime_error
{
public:
    Failure(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace vandrel
