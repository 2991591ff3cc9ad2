#pragma once

#include <memory>

class QString;

namespace tw {

class Tfm_main;
class Tfm_dir;
class Tfm_set;
class Tfm_add;
class Tfrm_log_send;
class TForm1;

// Every window of the program, created at start in a fixed order (the main
// window first) and kept until the program ends.
class AppWindows {
public:
    AppWindows(const QString &executablePath, const QString &logFolder);
    ~AppWindows();

    Tfm_main &main() { return *m_main; }

private:
    std::unique_ptr<Tfm_main> m_main;
    std::unique_ptr<Tfm_dir> m_dir;
    std::unique_ptr<Tfm_set> m_set;
    std::unique_ptr<Tfm_add> m_add;
    std::unique_ptr<Tfrm_log_send> m_logSend;
    std::unique_ptr<TForm1> m_tips;
};

}  // namespace tw
