#pragma once

#include "platform/HttpGet.h"

// The network module: Qt Network and the libraries it brings are loaded with it, by HttpGet at its
// first request, so that a program that never asks the network never loads them.

// Sends one GET to an http or https address with a host, which HttpGet has checked, and fills
// `response` as HttpGet documents. Never throws.
extern "C" void CorvaneHttpGet(const QUrl &url, int timeoutMs, qint64 maxBodyBytes,
                               HttpResponse &response) noexcept;
