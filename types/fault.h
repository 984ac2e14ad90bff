// The one fault type: a failure that ends the game.
#ifndef QUELLSTROM_TYPES_FAULT_H_
#define QUELLSTROM_TYPES_FAULT_H_

#include <exception>
#include <string>
#include <utility>

namespace quellstrom {

// A fault that ends the game: raised once, where it is found, with the whole message
// that follows "program: " on standard error. Only main catches it.
class Fault : public std::exception {
 public:
  explicit Fault(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};  // class Fault

}  // namespace quellstrom

#endif  // QUELLSTROM_TYPES_FAULT_H_
