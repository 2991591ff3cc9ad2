// SPDX-License-Identifier: GPL-2.0-or-later
#include "DiscRead.h"

#include "DroppedPaths.h"

namespace tw {

DiscRead::DiscRead(TitleReader &reader, QString readerProgram, QObject *parent)
    : QObject(parent),
      m_reader(reader),
      m_run(std::move(readerProgram))
{
    // Each child run, whether a count or an IFO read, ends in runEnded, which moves the read on to
    // its next step.
    connect(&m_run, &IfoChildRun::ended, this, &DiscRead::runEnded);
}

void DiscRead::startDisc(const QString &folder, bool generalDvd)
{
    start(false,
          [folder, generalDvd](const TitleSetLister &lister) { return findIfoFiles(folder, generalDvd, lister); });
}

void DiscRead::startIfoFiles(const QStringList &chosen)
{
    start(true, [chosen](const TitleSetLister &lister) {
        IfoSearch search;
        search.ifoPaths = ifoPathsOf(chosen, lister);
        return search;
    });
}

void DiscRead::start(bool ifoFiles, Plan plan)
{
    // A read already running is cancelled first, so its finished() comes out, with cancelled set,
    // before this read's state is reset.
    if (m_running)
        cancel();
    m_running = true;
    m_outcome = Outcome();
    m_outcome.ifoFiles = ifoFiles;
    m_plan = std::move(plan);
    m_listed.clear();
    m_planned = false;
    m_paths.clear();
    m_next = 0;
    // The plan's rules say which disc images need their title sets counted:
    // it is asked once with a lister that only notes them, and once more
    // when the child has counted them.
    m_toCount.clear();
    // The paths this first call returns are thrown away; it only fills m_toCount with the images
    // to count.
    m_plan([this](const QString &root) {
        m_toCount.append(root);
        return QStringList();
    });
    nextStep();
}

void DiscRead::nextStep()
{
    // Images are counted one at a time, each through its own child run, before anything is
    // planned.
    if (!m_toCount.isEmpty()) {
        m_counting = m_toCount.takeFirst();
        m_run.countTitleSets(m_counting);
        return;
    }
    if (!m_planned) {
        m_planned = true;
        // The second call answers from the counts; an image with no count gives an empty list.
        const IfoSearch search = m_plan([this](const QString &root) { return m_listed.value(root); });
        m_outcome.disc.found = search.found();
        m_outcome.disc.editionRefused = search.editionRefused;
        // Add DVD stops here when nothing was found or the edition refused it; Add IFO Files goes
        // on, and with no paths it ends at once below.
        if (!m_outcome.ifoFiles && (!search.found() || search.editionRefused)) {
            finish(false);
            return;
        }
        if (m_outcome.ifoFiles)
            m_reader.beginIfoFiles();
        m_paths = search.ifoPaths;
    }
    if (m_next < m_paths.size()) {
        m_run.readIfo(m_paths.at(m_next));
        return;
    }
    finish(false);
}

void DiscRead::runEnded()
{
    // An end that arrives after cancel or finish is ignored.
    if (!m_running)
        return;
    if (m_run.readerMissing()) {
        m_outcome.readerMissing = true;
        finish(false);
        return;
    }
    if (!m_planned) {
        // While not yet planned, the run that just ended was the count of m_counting.
        m_listed.insert(m_counting, titleSetIfoPaths(m_counting, titleSetCountOf(m_run.answer())));
        nextStep();
        return;
    }
    // m_next moves on before the rows are added, so each path is read once even when adding fails.
    const QString path = m_paths.at(m_next++);
    std::optional<IfoFile> ifo;
    if (std::optional<IfoContents> contents = ifoContentsOf(m_run.answer()))
        ifo.emplace(std::move(*contents));
    m_outcome.ifoPaths.append(path);
    if (m_outcome.ifoFiles) {
        // Add IFO Files stops the whole read when the reader refuses a file; Add DVD only notes
        // the title set as skipped and goes on.
        if (!m_reader.addIfoFile(path, std::move(ifo), m_outcome.added)) {
            finish(false);
            return;
        }
    } else if (!m_reader.addTitleSet(path, std::move(ifo))) {
        m_outcome.disc.skipped.append(path);
    }
    nextStep();
}

void DiscRead::cancel()
{
    if (!m_running)
        return;
    m_run.cancel();
    finish(true);
}

void DiscRead::finish(bool cancelled)
{
    m_outcome.cancelled = cancelled;
    // finishDisc also runs after a cancel, as long as the disc was planned and accepted, so the
    // rows read before the cancel get it too.
    if (!m_outcome.ifoFiles && m_planned && m_outcome.disc.found && !m_outcome.disc.editionRefused)
        m_outcome.disc.selectRow = m_reader.finishDisc();
    // m_running is cleared before the signal, so a handler may start a new read without cancelling
    // this one.
    m_running = false;
    emit finished(m_outcome);
}

}  // namespace tw
