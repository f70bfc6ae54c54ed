/*
 * Shows the program's fatal error box, or writes the message to stderr while no QApplication
 * exists, and builds its message texts. The replaced global operator new stores the size of a
 * failed request in an atomic, so the box can report it after std::bad_alloc unwinds.
 */
#include "shell/fatal_error.h"

#include <QApplication>
#include <QMessageBox>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace qc {
namespace {
std::atomic<std::size_t> g_failedAllocation{0};
}

void ShowFatalError(const QString& message) {
    const QString text =
        QStringLiteral("运行时出错!\n\n错误信息：") + message + QStringLiteral("\n");
    if (qApp) {
        QMessageBox::critical(nullptr, QStringLiteral("错误"), text);
    } else {
        fputs(text.toLocal8Bit().constData(), stderr);
    }
}

QString AllocationFailureMessage(std::size_t bytes) {
    return QStringLiteral("分配 %1 字节内存失败!").arg(qulonglong(bytes));
}

QString WindowLoadFailureMessage() {
    return QStringLiteral("载入启动窗口失败");
}

std::size_t LastFailedAllocationSize() {
    return g_failedAllocation.load();
}

}  // namespace qc

#if !defined(__SANITIZE_ADDRESS__) && !defined(QC_NO_NEW_REPLACEMENT)
// Replaced so an allocation failure can name the size it asked for in the error box.
void* operator new(std::size_t bytes) {
    // A zero-byte request asks malloc for one byte, so it still returns a distinct non-null
    // pointer; a failure stores the size as requested.
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    qc::g_failedAllocation.store(bytes);
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) {
    return operator new(bytes);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
