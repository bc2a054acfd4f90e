#pragma once

#include <QString>
#include <chrono>
#include <functional>

// One running copy of the program per support folder. The first start holds a lock in the folder
// for as long as its process lives and listens there; a later start asks that copy to come
// forward instead of starting a second time beside it.
enum class InstanceRole {
    // This process runs the program. Also when the folder cannot hold a lock: a start is never
    // refused for want of one.
    First,
    // Another copy runs and has come forward: this start ends.
    RunningCopyCameForward,
    // Another copy holds the lock but did not answer within the wait (it is busy or hung): this
    // start ends all the same.
    RunningCopyDidNotAnswer,
};

// `comeForward` runs on the first copy's event loop each time a later start of the same user asks.
// A later start waits at most `wait` for the running copy's answer; a copy that ends meanwhile
// hands the lock on, and this process becomes the first.
InstanceRole ClaimSingleInstance(const QString &folder, std::chrono::milliseconds wait,
                                 std::function<void()> comeForward);
