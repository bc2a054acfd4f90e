#pragma once

#include <QString>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A shared library opened when a service first needs it, so that a program that never uses the
// service never loads it. Once open, the library stays loaded for the rest of the process.
class SharedLibrary {
  public:
    // Takes the functions a service calls from the opened library.
    class Resolver {
      public:
        // Points `function` at the library's function `name`. The caller types it from the
        // library's own header (decltype(&name)), so every call through it is checked. Left null,
        // with the reason noted, when the library has no such function.
        template <typename Function> void operator()(const char *name, Function *&function) {
            function = reinterpret_cast<Function *>(Find(name));
        }

      private:
        friend class SharedLibrary;
        Resolver(void *handle, QString &error) : handle_(handle), error_(error) {}
        void *Find(const char *name);
        void *handle_;
        QString &error_;
    };

    // `files` are tried in order until one opens: a bare file name is looked up where the system
    // looks for the libraries a program links, a path is opened as it stands. `resolve` takes the
    // functions from the library that opened.
    SharedLibrary(std::vector<std::string> files, std::function<void(Resolver &)> resolve);
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // Opens the library and resolves its functions the first time it is called, once per process
    // even when threads call it together; later calls give the first answer. True when every
    // function was found; otherwise Error() says why not.
    bool Load();
    // Why the library or one of its functions could not be had; empty when all went well.
    const QString &Error() const { return error_; }

    // The path of `fileName` in the folder of the running program's own file (links resolved);
    // empty when the system cannot tell where that is.
    static std::string BesideProgram(const std::string &fileName);

  private:
    std::vector<std::string> files_;
    std::function<void(Resolver &)> resolve_;
    std::once_flag once_;
    QString error_;
};
