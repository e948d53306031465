#include "services/api_service.h"

#include "core/async/reading_thread.h"
#include "core/config/config_store.h"
#include "core/http/body_decoding.h"
#include "core/http/body_text.h"
#include "core/http/transport_error.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "services/api_exception.h"
#include "services/reading_thread_sink.h"

#include <simdjson.h>
#include <stdexcept>
#include <string_view>

namespace {

const QString kDefaultBaseUrl = QStringLiteral("http://localhost:7005/api");
const QString kApiKeyName = QString::fromLatin1(ApiService::kApiKeyEntry);

// The bodies are read in place, from the spare capacity that HttpClient leaves after them; a body that
// went through transcoding or is empty has no such guarantee and is copied by the reader.
static_assert(HttpResponse::kBodySpareCapacity >= static_cast<qsizetype>(simdjson::SIMDJSON_PADDING));

// The message of an error envelope {"error": …} or {"message": …}; nothing when the body is not such an
// envelope (not JSON, not an object, or the chosen member is not a text).
std::optional<QString> envelopeMessage(const QByteArray& utf8Body) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::dom::object object;
    if (parser.parse(utf8Body.constData(), static_cast<size_t>(utf8Body.size())).get(root) ||
        root.get_object().get(object)) {
        return std::nullopt;
    }
    simdjson::dom::element chosen;
    const auto present = [&](std::string_view key) { return !object[key].get(chosen) && !chosen.is_null(); };
    if (!present("error") && !present("message")) {
        return QStringLiteral("Unknown error");
    }
    std::string_view text;
    if (chosen.get_string().get(text)) {
        return std::nullopt;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The records of a month document, read on the reading thread, unless nobody waits for them by the
// time the reading starts. Not a coroutine, and called outside any co_await: GCC 12 destroys twice a
// capturing lambda made inside a co_await expression.
template <typename Month>
QCoro::Task<Month> readOnReadingThread(QByteArray json, std::stop_token stop, QObject* owner) {
    return ReadingThread::run(
        [json = std::move(json), stop = std::move(stop)]() mutable {
            if (stop.stop_requested()) {
                throw TransportError::cancelled();
            }
            return Month::fromJson(std::move(json));
        },
        owner);
}

}  // namespace

ApiService::ApiService(const ConfigStore& config, PreferencesStore& preferences, SecureStore& secureStore,
                       QObject* parent)
    : QObject(parent), config_(config), preferences_(preferences), secureStore_(secureStore) {}

ApiService::~ApiService() = default;

void ApiService::setBaseUrl(QString url) {
    if (baseUrlSet_) {
        throw std::logic_error("baseUrl is already set");
    }
    baseUrl_ = std::move(url);
    baseUrlSet_ = true;
}

QCoro::Task<> ApiService::init() {
    setBaseUrl(config_.get(QStringLiteral("PELLMORE_API_URL")).value_or(kDefaultBaseUrl));

    apiKey_ = co_await secureStore_.read(kApiKeyName);
    if (apiKey_) {
        co_return;
    }
    // Earlier versions kept the key among the plain preferences; it moves to the secure store once.
    const std::optional<QString> legacy = preferences_.getString(kApiKeyName);
    if (legacy) {
        apiKey_ = legacy;
        co_await secureStore_.write(kApiKeyName, *legacy);
        preferences_.remove(kApiKeyName);
    }
}

QCoro::Task<> ApiService::setApiKey(QString key) {
    apiKey_ = key;
    co_await secureStore_.write(kApiKeyName, key);
    preferences_.remove(kApiKeyName);
}

QCoro::Task<> ApiService::clearApiKey() {
    apiKey_.reset();
    co_await secureStore_.remove(kApiKeyName);
    preferences_.remove(kApiKeyName);
}

HttpHeaders ApiService::headers() const {
    HttpHeaders headers{{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    if (apiKey_) {
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *apiKey_);
    }
    return headers;
}

QByteArray ApiService::handleResponse(const HttpResponse& response) {
    if (!response.isSuccess()) {
        const BodyText body = BodyText::of(response);
        const std::optional<QString> message = body.utf8 ? envelopeMessage(*body.utf8) : std::nullopt;
        throw ApiException(response.statusCode, message.value_or(body.text));
    }
    QByteArray body = decodeBodyAsUtf8(response);
    return body.isEmpty() ? QByteArrayLiteral("{}") : body;
}

QByteArray ApiService::handleListResponse(const HttpResponse& response) {
    if (!response.isSuccess()) {
        throw ApiException(response.statusCode, BodyText::of(response).text);
    }
    return decodeBodyAsUtf8(response);
}

QUrl ApiService::endpointUrl(const QString& pathAndQuery) const {
    if (!baseUrlSet_) {
        throw std::logic_error("baseUrl is not set: init() has not run");
    }
    const QString text = baseUrl_ + pathAndQuery;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        throw std::invalid_argument("Invalid URL " + text.toStdString() + ": " +
                                    url.errorString().toStdString());
    }
    return url;
}

QCoro::Task<HttpResponse> ApiService::get(QString pathAndQuery, std::stop_token stop) {
    const QUrl url = endpointUrl(pathAndQuery);
    co_return co_await http_.get(url, headers(), nullptr, std::move(stop));
}

QCoro::Task<std::vector<Category>> ApiService::getCategories() {
    co_return Category::listFromJson(co_await getCategoriesText());
}

QCoro::Task<std::vector<ItemWithCategory>> ApiService::getItems() {
    co_return ItemWithCategory::listFromJson(co_await getItemsText());
}

QCoro::Task<QByteArray> ApiService::getCategoriesText() {
    co_return handleListResponse(co_await get(QStringLiteral("/enums/categories")));
}

QCoro::Task<QByteArray> ApiService::getItemsText() {
    co_return handleListResponse(co_await get(QStringLiteral("/enums/items")));
}

// The month documents are read on the reading thread: tens of megabytes for a large company, which
// would keep the window from answering for as long. Each is moved into its reader, which lets it go
// before building the records; the caller gets the finished records.
QCoro::Task<QByteArray> ApiService::getMonthlyBreakdownText(int year, int month, std::stop_token stop) {
    co_return handleResponse(co_await get(
        QStringLiteral("/results/monthly-breakdown?year=%1&month=%2").arg(year).arg(month), std::move(stop)));
}

QCoro::Task<QByteArray> ApiService::getMonthlyBreakdownByMachineTypeText(int year, int month,
                                                                         std::stop_token stop) {
    co_return handleResponse(co_await get(
        QStringLiteral("/results/monthly-breakdown-by-machine-type?year=%1&month=%2").arg(year).arg(month),
        std::move(stop)));
}

QCoro::Task<MonthlyBreakdown> ApiService::getMonthlyBreakdown(int year, int month, std::stop_token stop) {
    QByteArray json = co_await getMonthlyBreakdownText(year, month, stop);
    QCoro::Task<MonthlyBreakdown> reading =
        readOnReadingThread<MonthlyBreakdown>(std::move(json), std::move(stop), this);
    co_return co_await std::move(reading);
}

QCoro::Task<MonthlyMachineBreakdown> ApiService::getMonthlyBreakdownByMachineType(int year, int month,
                                                                                  std::stop_token stop) {
    QByteArray json = co_await getMonthlyBreakdownByMachineTypeText(year, month, stop);
    QCoro::Task<MonthlyMachineBreakdown> reading =
        readOnReadingThread<MonthlyMachineBreakdown>(std::move(json), std::move(stop), this);
    co_return co_await std::move(reading);
}

QString ApiService::operatorMonthPath(int year, int month) {
    return QStringLiteral("/results/monthly-breakdown-by-operator?year=%1&month=%2").arg(year).arg(month);
}

QCoro::Task<> ApiService::streamOperatorMonth(int year, int month,
                                              std::shared_ptr<OperatorMonthReading> reading,
                                              std::stop_token stop) {
    ReadingThreadSink sink(std::move(reading));
    const QUrl url = endpointUrl(operatorMonthPath(year, month));
    const HttpResponse response = co_await http_.get(url, headers(), &sink, std::move(stop));
    if (!sink.took()) {
        sink.take(handleResponse(response));
    }
}

QCoro::Task<MonthlyOperatorBreakdown> ApiService::getMonthlyBreakdownByOperator(int year, int month,
                                                                                std::stop_token stop,
                                                                                BodyCopy copy) {
    // The ingredients as they are read, whole.
    struct Collected {
        std::vector<ItemOperatorBreakdown> items;

        void restart() { items.clear(); }
        void add(ItemOperatorBreakdown&& item) { items.push_back(std::move(item)); }
        MonthlyOperatorBreakdown take() { return MonthlyOperatorBreakdown(std::move(items)); }
    };
    return readOperatorMonth(year, month, Collected{}, OperatorMonthStream::Machines::Kept, std::move(stop),
                             std::move(copy));
}
