#include "HttpGet.h"

#include "SharedLibrary.h"
#include "network/HttpGetModule.h"

#include <string>
#include <vector>

namespace {

// The network module, loaded at the first request: from beside the running program, or where the
// build made it. Only these two places are tried, never a folder the environment names.
decltype(&CorvaneHttpGet) LoadModule(QString &why) {
    static decltype(&CorvaneHttpGet) get = nullptr;
    static SharedLibrary module(
        [] {
            std::vector<std::string> files;
            if (const std::string beside = SharedLibrary::BesideProgram(CORVANE_NETWORK_MODULE_NAME);
                !beside.empty())
                files.push_back(beside);
            files.push_back(CORVANE_NETWORK_MODULE_PATH);
            return files;
        }(),
        [](SharedLibrary::Resolver &resolve) { resolve("CorvaneHttpGet", get); });
    if (!module.Load()) {
        why = module.Error();
        return nullptr;
    }
    return get;
}

} // namespace

HttpResponse HttpGet(const QUrl &url, int timeoutMs, qint64 maxBodyBytes) {
    HttpResponse response;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        response.error = QStringLiteral("Not an http or https address: ") + url.toDisplayString();
        return response;
    }
    QString why;
    const auto get = LoadModule(why);
    if (get == nullptr) {
        response.error = QStringLiteral("The network support could not be loaded: ") + why;
        return response;
    }
    get(url, timeoutMs, maxBodyBytes, response);
    return response;
}
