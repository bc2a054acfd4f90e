#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// Time from starting a process to its main window's first paint, offscreen: the program against
// a bare QMainWindow built the same way, shown at its own default size and at the program's
// window size, against a QMainWindow that shows a label at the program's size, and against the
// least of the program's design made of plain Qt widgets (menu bar, toolbar of page buttons, one
// line of text) at that size. Each probe runs several times, in turn; the medians are compared.
//
// The bare window is shown at both sizes because, on the offscreen screen, the first frame's cost
// grows with the window's pixels (the backing store is allocated and filled), and a bare window's
// default size holds a twentieth of the program's. The design's least shows how much of the
// program's time any window of its design pays.
namespace {

struct Probe {
    const char *title;
    QString program;
    QStringList arguments;
    std::vector<double> times;
};

// The time to the "shown" line, or -1 when none came; `shown` gets the line.
double TimeToShown(const Probe &probe, const QProcessEnvironment &environment, QByteArray *shown = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(probe.program, probe.arguments);
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000)) {
            std::fprintf(stderr, "%s showed no window\n", qPrintable(probe.program));
            return -1;
        }
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
    if (shown != nullptr)
        *shown = process.readLine().trimmed();
    process.waitForFinished(10000);
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("CORVANE_SYSTEM_ROOT", home.path() + "/root");

    // The program's window size, from its own "shown WxH" line.
    Probe corvane{"Corvane 2", folder + "/corvane_startup_probe", {}, {}};
    QByteArray shown;
    if (TimeToShown(corvane, environment, &shown) < 0 || !shown.startsWith("shown "))
        return 1;
    const QString size = QString::fromLatin1(shown.mid(6));

    std::vector<Probe> probes = {
        corvane,
        {"bare QMainWindow, program's size", folder + "/bare_startup_probe", {"--size", size}, {}},
        {"bare QMainWindow, own size", folder + "/bare_startup_probe", {}, {}},
        {"QMainWindow with a label", folder + "/label_startup_probe", {"--size", size}, {}},
        {"the design's least, plain Qt", folder + "/design_startup_probe", {"--size", size}, {}},
    };
    constexpr int kRuns = 31;
    // One warm-up each, so that every probe starts from a warm file cache.
    for (const Probe &probe : probes)
        TimeToShown(probe, environment);
    for (int run = 0; run < kRuns; ++run)
        for (Probe &probe : probes)
            probe.times.push_back(TimeToShown(probe, environment));

    std::vector<double> medians;
    for (const Probe &probe : probes) {
        medians.push_back(Median(probe.times));
        if (medians.back() < 0)
            return 1;
    }
    std::printf("start to main window shown (median of %d, offscreen; the program's window is %s)\n", kRuns,
                qPrintable(size));
    for (std::size_t n = 0; n < probes.size(); ++n)
        std::printf("  %-34s %7.1f ms\n", probes[n].title, medians[n]);
    std::printf("  ratio to the bare window, same size:  %5.2fx\n", medians[0] / medians[1]);
    std::printf("  ratio to the bare window, own size:   %5.2fx\n", medians[0] / medians[2]);
    std::printf("  ratio to the label window, same size: %5.2fx\n", medians[0] / medians[3]);
    std::printf("  ratio to the design's least, same size: %5.2fx\n", medians[0] / medians[4]);
    std::printf("  the design's least to the bare window, same size: %5.2fx, own size: %5.2fx\n",
                medians[4] / medians[1], medians[4] / medians[2]);
    std::printf("  (target: at most 1.5x the bare window)\n");
    return 0;
}
