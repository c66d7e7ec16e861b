#include "ui/qt/qt_redirect_resolving.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

namespace shareseek {

QtRedirectResolving::QtRedirectResolving(std::shared_ptr<RedirectResolver> resolver)
    : resolver_(std::move(resolver)) {}

QtRedirectResolving::~QtRedirectResolving() = default;

void QtRedirectResolving::resolve(const std::string& address,
                                  std::function<void(const Resolution&)> done) {
    std::weak_ptr<int> alive = alive_;
    std::thread([resolver = resolver_, address, done = std::move(done), alive] {
        const Resolution answer = resolver->resolve(address);
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application,
                [done, answer, alive] {
                    if (alive.lock())
                        done(answer);
                },
                Qt::QueuedConnection);
    }).detach();
}

} // namespace shareseek
