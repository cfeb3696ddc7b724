// SharedLibrary.h: a shared library opened at run time, the first time the game needs it.
#pragma once

#include <string>

namespace platform {

// A library the program is not linked against, opened by its file name (a soname such as
// "libcurl.so.4") so that it and everything it depends on is mapped only when used: the HTTP
// and sound libraries pull in some forty more, which cost start-up time and resident memory in
// every run, and most runs never use them.
//
// The library stays loaded until the process ends (the libraries we open register exit
// handlers of their own, which must not outlive their code). Not thread-safe; callers open it
// once, under their own lock or static initialisation.
class SharedLibrary {
 public:
  explicit SharedLibrary(const char* fileName);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Whether the library and every function asked for with bind() were found.
  bool usable() const { return handle_ != nullptr && error_.empty(); }
  // Why it is not usable, for the log.
  const std::string& error() const { return error_; }

  // Points `function` at the library's `name`; a missing one leaves it null and the library
  // unusable. `Function` is the declared type of the C function (decltype of it).
  template <typename Function>
  void bind(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(find(name));
  }

 private:
  void* find(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
