#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A real full disk for a test, without touching the machine: `body` runs in a child process that
// sees a fresh tmpfs of `bytes` mounted on `mountPoint` (an existing, empty folder), in a mount
// namespace of its own (root) or in a user namespace (an ordinary user). The mount is gone when
// the child ends; files written there are gone with it, so `body` reports what it saw as text.
// Returns that text, or nothing (with `why` filled in) when the system allows no such namespace;
// a child that ends abnormally gives a text that says so.
std::optional<std::string> RunWithSmallDisk(const std::filesystem::path &mountPoint, std::size_t bytes,
                                            const std::function<std::string()> &body, std::string &why);
