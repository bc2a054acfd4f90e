#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// Time from starting a process to its main window's first paint, offscreen: the program against
// a bare QMainWindow built the same way and against one that shows a label. Each probe runs
// several times, alternating; the medians are compared.
namespace {

double TimeToShown(const QString &program, const QProcessEnvironment &environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000)) {
            std::fprintf(stderr, "%s showed no window\n", qPrintable(program));
            return -1;
        }
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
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
    const QString corvane = folder + "/corvane_startup_probe";
    const QString bare = folder + "/bare_startup_probe";
    const QString label = folder + "/label_startup_probe";
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("CORVANE_SYSTEM_ROOT", home.path() + "/root");

    constexpr int kRuns = 21;
    // One warm-up each, so that every probe starts from a warm file cache.
    TimeToShown(corvane, environment);
    TimeToShown(bare, environment);
    TimeToShown(label, environment);
    std::vector<double> corvaneTimes, bareTimes, labelTimes;
    for (int run = 0; run < kRuns; ++run) {
        corvaneTimes.push_back(TimeToShown(corvane, environment));
        bareTimes.push_back(TimeToShown(bare, environment));
        labelTimes.push_back(TimeToShown(label, environment));
    }
    const double corvaneMedian = Median(corvaneTimes);
    const double bareMedian = Median(bareTimes);
    const double labelMedian = Median(labelTimes);
    if (corvaneMedian < 0 || bareMedian < 0 || labelMedian < 0)
        return 1;
    std::printf("start to main window shown (median of %d, offscreen)\n", kRuns);
    std::printf("  Corvane 2:                 %7.1f ms\n", corvaneMedian);
    std::printf("  bare QMainWindow:          %7.1f ms\n", bareMedian);
    std::printf("  QMainWindow with a label:  %7.1f ms\n", labelMedian);
    std::printf("  ratio to the bare window:  %7.2fx (target: at most 1.5x)\n", corvaneMedian / bareMedian);
    std::printf("  ratio to the label window: %7.2fx\n", corvaneMedian / labelMedian);
    return 0;
}
