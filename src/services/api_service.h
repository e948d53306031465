#pragma once

#include "core/async/reading_thread.h"
#include "core/http/http_client.h"
#include "core/http/http_headers.h"
#include "core/http/http_response.h"
#include "services/documents/category.h"
#include "services/documents/machine_breakdown.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/tally.h"
#include "services/operator_month_reading.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

class ConfigStore;
class PreferencesStore;
class SecureStore;

// The single client of the back-office REST API: base URL, API key (kept in the secure store), request
// headers, the turning of answers into JSON text or ApiException, and the endpoint operations.
//
// Failures propagate as exceptions: ApiException for an answer outside 200 to 299, TransportError when
// no answer came, BodyDecodeError for a success body that is not valid text in its charset, and the
// readers' JsonReadError for JSON that does not fit the records.
//
// The month reads take a stop token: once nobody waits for the month, its reply is aborted and its
// reading stops, and the read fails with TransportError::cancelled().
class ApiService : public QObject {
    Q_OBJECT

public:
    static constexpr auto kApiKeyEntry = "api_key";

    ApiService(const ConfigStore& config, PreferencesStore& preferences, SecureStore& secureStore,
               QObject* parent = nullptr);
    ~ApiService() override;

    // Sets baseUrl and reads the stored key, moving a key left in the preferences by earlier
    // versions into the secure store.
    QCoro::Task<> init();

    const QString& baseUrl() const { return baseUrl_; }
    const std::optional<QString>& apiKey() const { return apiKey_; }
    bool hasApiKey() const { return apiKey_.has_value() && !apiKey_->isEmpty(); }

    // Memory first, then the stores; a store failure propagates after the key has changed in memory.
    QCoro::Task<> setApiKey(QString key);
    QCoro::Task<> clearApiKey();

    // Built afresh for every request, so that a request sees the key of the moment it starts. An empty
    // key still goes out ("Bearer "); only an absent key leaves the header out.
    HttpHeaders headers() const;

    // Object form. A success answer's body as UTF-8 JSON text for a document reader ("{}" for an empty
    // body); any other status throws ApiException with the envelope's "error", else its "message",
    // else "Unknown error", or the whole body text when the body is no such envelope.
    static QByteArray handleResponse(const HttpResponse& response);
    // List form: a success answer's body as UTF-8 JSON text for a list reader; any other status throws
    // ApiException with the whole body text.
    static QByteArray handleListResponse(const HttpResponse& response);

    QCoro::Task<std::vector<Category>> getCategories();
    QCoro::Task<std::vector<ItemWithCategory>> getItems();
    // The same lists as the back office's text, for those who keep it.
    QCoro::Task<QByteArray> getCategoriesText();
    QCoro::Task<QByteArray> getItemsText();
    // A copy of a streamed month's body as it is read (its pieces, on the reading thread), and what to
    // do there once the whole month read well: a month kept on disk is written as it arrives and
    // recorded only then.
    struct BodyCopy {
        OperatorMonthReading::PieceCopy piece;
        std::function<void()> whole;
    };

    QCoro::Task<MonthlyBreakdown> getMonthlyBreakdown(int year, int month, std::stop_token stop = {});
    // The month documents' text as a reader takes it (see handleResponse), for a caller that keeps it.
    QCoro::Task<QByteArray> getMonthlyBreakdownText(int year, int month, std::stop_token stop = {});
    QCoro::Task<QByteArray> getMonthlyBreakdownByMachineTypeText(int year, int month,
                                                                 std::stop_token stop = {});
    QCoro::Task<MonthlyMachineBreakdown> getMonthlyBreakdownByMachineType(int year, int month,
                                                                          std::stop_token stop = {});
    // Read one ingredient at a time on the reading thread, as the answer comes in: the month's whole text
    // and its parse are never in memory, only its records.
    QCoro::Task<MonthlyOperatorBreakdown> getMonthlyBreakdownByOperator(int year, int month,
                                                                        std::stop_token stop = {},
                                                                        BodyCopy copy = {});
    // The month by operator reduced one ingredient at a time on the reading thread, as the answer comes
    // in: `reduction` is given each ingredient's records there, without the operators' machines (add),
    // and they are freed once it has them, so that not even the month's records are ever held whole. It
    // starts again where the document repeats its list of ingredients (restart) and gives its result
    // once the month is read (take). Fails as getMonthlyBreakdownByOperator fails on the same answer.
    template <typename Reduction>
    auto reduceMonthlyBreakdownByOperator(int year, int month, Reduction reduction, std::stop_token stop = {},
                                          BodyCopy copy = {}) -> QCoro::Task<decltype(reduction.take())> {
        return readOperatorMonth(year, month, std::move(reduction), OperatorMonthStream::Machines::Dropped,
                                 std::move(stop), std::move(copy));
    }

private:
    static QString operatorMonthPath(int year, int month);
    template <typename Reduction>
    auto readOperatorMonth(int year, int month, Reduction reduction, OperatorMonthStream::Machines machines,
                           std::stop_token stop, BodyCopy copy) -> QCoro::Task<decltype(reduction.take())> {
        // Not a coroutine: the callables are made before anything suspends.
        auto reduced = std::make_shared<Reduction>(std::move(reduction));
        auto reading = std::make_shared<OperatorMonthReading>(
            OperatorMonthStream::Consumer{
                [reduced] { reduced->restart(); },
                [reduced](ItemOperatorBreakdown&& item) { reduced->add(std::move(item)); }},
            machines, stop, std::move(copy.piece));
        return finishOnReadingThread(streamOperatorMonth(year, month, reading, std::move(stop)),
                                     [reading, reduced, whole = std::move(copy.whole)] {
                                         reading->finish();
                                         if (whole) {
                                             whole();
                                         }
                                         return reduced->take();
                                     });
    }
    // Sends the month by operator's body to `reading` as it arrives; returns once the answer is whole.
    QCoro::Task<> streamOperatorMonth(int year, int month, std::shared_ptr<OperatorMonthReading> reading,
                                      std::stop_token stop);
    template <typename Finish>
    QCoro::Task<std::invoke_result_t<Finish>> finishOnReadingThread(QCoro::Task<> streaming, Finish finish) {
        std::exception_ptr failure;
        try {
            co_await std::move(streaming);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // What was read of the month (a cancelled one is read as far as the stop) is freed where it
            // was built, after the pieces still on their way there.
            ReadingThread::dispose(std::move(finish));
            std::rethrow_exception(failure);
        }
        // After the last piece, which went before it.
        QCoro::Task<std::invoke_result_t<Finish>> finishing = ReadingThread::run(std::move(finish), this);
        co_return co_await std::move(finishing);
    }
    void setBaseUrl(QString url);
    QUrl endpointUrl(const QString& pathAndQuery) const;
    QCoro::Task<HttpResponse> get(QString pathAndQuery, std::stop_token stop = {});

    const ConfigStore& config_;
    PreferencesStore& preferences_;
    SecureStore& secureStore_;
    QString baseUrl_;
    bool baseUrlSet_ = false;
    std::optional<QString> apiKey_;
    HttpClient http_;
};
