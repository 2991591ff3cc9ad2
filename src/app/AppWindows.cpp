#include "AppWindows.h"

#include "Tfm_main.h"
#include "online/Tfrm_log_send.h"
#include "presentation/TForm1.h"
#include "presentation/Tfm_add.h"
#include "settings/Tfm_dir.h"
#include "settings/Tfm_set.h"

namespace tw {

AppWindows::AppWindows(const QString &executablePath, const QString &logFolder)
    : m_main(std::make_unique<Tfm_main>(executablePath, logFolder)),
      m_dir(std::make_unique<Tfm_dir>(m_main.get())),
      m_set(std::make_unique<Tfm_set>(m_main.get())),
      m_add(std::make_unique<Tfm_add>(m_main.get())),
      m_logSend(std::make_unique<Tfrm_log_send>(m_main.get())),
      m_tips(std::make_unique<TForm1>(m_main.get()))
{
    m_main->attachWindows({m_dir.get(), m_set.get(), m_add.get(), m_logSend.get(), m_tips.get()});
}

AppWindows::~AppWindows() = default;

}  // namespace tw
