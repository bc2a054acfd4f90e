#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Real mounts for a test, without touching the machine: `body` runs in a child process with a
// mount namespace of its own (root) or a user namespace (an ordinary user, who stays the same
// user inside). The mounts are gone when the child ends, and so is whatever was written on a
// disk mounted for it, so `body` reports what it saw as text. Each returns that text, or nothing
// (with `why` filled in) when the system allows no such namespace; a child that ends abnormally
// gives a text that says so.

// A full disk: a fresh tmpfs of `bytes` mounted on `mountPoint` (an existing, empty folder).
std::optional<std::string> RunWithSmallDisk(const std::filesystem::path &mountPoint, std::size_t bytes,
                                            const std::function<std::string()> &body, std::string &why);

// The folder `source` seen at `mountPoint` as well. In a user namespace, items that belong to
// users other than this one (root's included) read as belonging to another user (65534).
std::optional<std::string> RunWithFolderMountedAt(const std::filesystem::path &source,
                                                  const std::filesystem::path &mountPoint,
                                                  const std::function<std::string()> &body, std::string &why);

// The file at `path` (a link is followed) reads as empty, as if it had been truncated.
std::optional<std::string> RunWithFileEmptied(const std::filesystem::path &path,
                                              const std::function<std::string()> &body, std::string &why);
