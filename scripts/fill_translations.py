#!/usr/bin/env python3
"""Fills unfinished French translations in i18n/fr/*.ts from the glossary below.

The glossary is the single place where the French form of each English text is written. With
`--update`, lupdate first reads the sources: a text they show that no catalogue holds is added
(to the catalogue of its context, or of its source folder for a new context), and entries no
source shows any more are dropped. A text missing from the glossary stays unfinished, and the
translations test then fails, naming it.

Usage: scripts/fill_translations.py [--update | CATALOGUE.ts ...]
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
LUPDATE = os.environ.get("LUPDATE", "/usr/lib/qt6/bin/lupdate")

# Where a new context goes, by the folder of its source file (the longest prefix wins).
AREAS = {
    "src/app": "startup.ts",
    "src/core": "consumption.ts",
    "src/core/widgets": "dashboard.ts",
    "src/features/auth": "activation.ts",
    "src/features/consumption": "consumption.ts",
    "src/features/dashboard": "dashboard.ts",
    "src/features/settings": "dashboard.ts",
    "src/shared/about": "about.ts",
}

GLOSSARY = {
    "No data for %1": "Pas de données pour %1",
    "Operator and ingredient": "Opérateur et ingrédient",
    "Visits": "Visites",
    "Last 7 months": "7 derniers mois",
    "Furthest from usual first": "Les plus éloignés de l'habitude en premier",
    "The back office refused this computer's key: run `pellmore activate` again, or check PELLMORE_API_KEY": "Le back-office a refusé la clé de cet ordinateur : relancez `pellmore activate`, ou vérifiez PELLMORE_API_KEY",
    "No network: the back office at %1 cannot be reached": "Pas de réseau : le back-office à l'adresse %1 est injoignable",
    "No data for this month": "Pas de données pour ce mois",
    "No network: the back office cannot be reached": "Pas de réseau : le back-office est injoignable",
    "The back office cannot be reached": "Le back-office est injoignable",
    "The back office refused this computer's key": "Le back-office a refusé la clé de cet ordinateur",
    "The back office answered with an error (%1)": "Le back-office a répondu par une erreur (%1)",
    "The back office's answer could not be read": "La réponse du back-office n'a pas pu être lue",
    "The month could not be loaded": "Le mois n'a pas pu être chargé",
    "Cannot reach the back office at %1": "Impossible de joindre le back-office à l'adresse %1",
    "The back office at %1 answered with an error (%2)": "Le back-office à l'adresse %1 a répondu par une erreur (%2)",
    "The back office's answer for %1 could not be read": "La réponse du back-office pour %1 n'a pas pu être lue",
    "The export of %1 failed": "L'export de %1 a échoué",
    "Cannot write %1: %2": "Impossible d'écrire %1 : %2",
    "This computer is not activated: run `pellmore activate`, or set PELLMORE_API_KEY": "Cet ordinateur n'est pas activé : lancez `pellmore activate`, ou définissez PELLMORE_API_KEY",
    "Try 'pellmore --help'.": "Essayez « pellmore --help ».",
    "--%1 is required": "--%1 est obligatoire",
    "--%1 must be a whole number from %2 to %3, not \"%4\"": "--%1 doit être un nombre entier de %2 à %3, et non « %4 »",
    "%1 is a folder: give --output a file name": "%1 est un dossier : donnez un nom de fichier à --output",
    "The folder %1 does not exist": "Le dossier %1 n'existe pas",
    "The folder %1 cannot be written": "Le dossier %1 n'est pas accessible en écriture",
    "Which view? The views are %1": "Quelle vue ? Les vues sont %1",
    "Unexpected argument \"%1\"": "Argument inattendu « %1 »",
    "Unknown view \"%1\": the views are %2": "Vue inconnue « %1 » : les vues sont %2",
    "%1 has not begun: the latest month is %2": "Le mois de %1 n'a pas commencé : le dernier mois est %2",
    "Unknown format \"%1\": the formats are %2": "Format inconnu « %1 » : les formats sont %2",
    "A %1 file is not written to a terminal: give --output FILE, or redirect standard output": "Un fichier %1 n'est pas écrit dans un terminal : donnez --output FICHIER, ou redirigez la sortie standard",
    "Which command? The commands are %1": "Quelle commande ? Les commandes sont %1",
    "Unknown command \"%1\": the commands are %2": "Commande inconnue « %1 » : les commandes sont %2",
    "Starting activation...": "Activation en cours...",
    "Approved. Retrieving credentials...": "Approuvé. Récupération des identifiants...",
    "Give this code to your administrator to activate this computer:": "Communiquez ce code à votre administrateur pour activer cet ordinateur :",
    "The code expires at %1. Waiting for the approval...": "Le code expire à %1. En attente de l'approbation...",
    "Waiting for the approval... the code expires in %1": "En attente de l'approbation... le code expire dans %1",
    "The keychain cannot be reached, so the key could not be kept: run `pellmore activate --print-key` and keep the key yourself": "Le trousseau est injoignable, la clé ne pourrait pas y être conservée : lancez `pellmore activate --print-key` et conservez la clé vous-même",
    "Activation rejected by administrator.": "Activation refusée par l'administrateur.",
    "Activation code expired: run `pellmore activate` again.": "Code d'activation expiré : relancez `pellmore activate`.",
    "The activation failed at the pairing server %1": "L'activation a échoué auprès du serveur d'appairage %1",
    "Cannot reach the pairing server at %1": "Impossible de joindre le serveur d'appairage à l'adresse %1",
    "Activated for %1. The key above is kept nowhere else: store it where only the account that exports can read it.": "Activé pour %1. La clé ci-dessus n'est conservée nulle part ailleurs : rangez-la là où seul le compte qui exporte peut la lire.",
    "The key could not be kept in the keychain: run `pellmore activate --print-key` and keep the key yourself": "La clé n'a pas pu être conservée dans le trousseau : lancez `pellmore activate --print-key` et conservez la clé vous-même",
    "Activated for %1: the key is kept in the keychain.": "Activé pour %1 : la clé est conservée dans le trousseau.",
    "Unusual refills": "Remplissages inhabituels",
    "Reading month %1 of %2": "Lecture du mois %1 sur %2",
    "%1 pairs looked at · %2 left out for too few visits (fewer than %3)": "%1 paires examinées · %2 écartées faute de visites (moins de %3)",
    "Months that could not be read, left out of the history: %1": "Mois qui n'ont pas pu être lus, absents de l'historique : %1",
    "No unusual refills this month": "Aucun remplissage inhabituel ce mois-ci",
    "Operator": "Opérateur",
    "Ingredient": "Ingrédient",
    "Per visit": "Par visite",
    "Usual": "Habituel",
    "Change": "Écart",
    "%1 pairs looked at · %2 left out for too few visits (fewer than %3) · %4 without anything to compare with": "%1 paires examinées · %2 écartées faute de visites (moins de %3) · %4 sans rien à quoi les comparer",
    "Pairs": "Paires",
    "History months not read": "Mois d'historique non lus",
    "%1, %2: %3 per visit, usually %4, %5 (%6), %7 visits": "%1, %2 : %3 par visite, habituellement %4, %5 (%6), %7 visites",
    "%1, %2: %3 per visit, usually %4 compared with other operators, %5 (%6), %7 visits": "%1, %2 : %3 par visite, habituellement %4 par rapport aux autres opérateurs, %5 (%6), %7 visites",
    "over": "au-dessus",
    "under": "en dessous",
    "Filter by ingredient or operator": "Filtrer par ingrédient ou opérateur",
    "No unusual refill matches the filter": "Aucun remplissage inhabituel ne correspond au filtre",
    "%1 · vs other operators": "%1 · par rapport aux autres opérateurs",
    "%1 per visit": "%1 par visite",
    "usually %1": "habituellement %1",
    "%1 visits": "%1 visites",
    "Out of line with each operator's history": "Hors norme par rapport à l'historique de chaque opérateur",
    "Refill Accounting": "Comptabilité des rechargements",
    "Waiting for the system keychain…": "En attente du trousseau du système…",
    "Page not found": "Page introuvable",
    "No page is named %1.": "Aucune page ne s'appelle %1.",
    "Dashboard": "Tableau de bord",
    "Consumption": "Consommation",
    "By Machine Type": "Par type de machine",
    "By Operator": "Par opérateur",
    "Analysis by Machine Type": "Analyse par type de machine",
    "Analysis by Operator": "Analyse par opérateur",
    "Overview": "Vue d'ensemble",
    "About": "À propos",
    "Logout": "Déconnexion",
    "Show menu": "Afficher le menu",
    "Hide menu": "Masquer le menu",
    "Retry": "Réessayer",
    "Cancel": "Annuler",
    "Confirm Logout": "Confirmer la déconnexion",
    "Refresh": "Actualiser",
    "Figures of %1 — updating…": "Chiffres du %1 — mise à jour…",
    "Offline — figures of %1": "Hors ligne — chiffres du %1",
    "Figures of %1": "Chiffres du %1",
    "Months kept on this computer": "Mois conservés sur cet ordinateur",
    "The ingredient's months and its forecast": "Les mois de l'ingrédient et sa prévision",
    "Forget kept months": "Oublier les mois conservés",
    "Kept months forgotten": "Mois conservés oubliés",
    "The kept months could not be forgotten": "Les mois conservés n'ont pas pu être oubliés",
    "No months are kept on this computer.": "Aucun mois n'est conservé sur cet ordinateur.",
    "%1 of figures kept, to open months at once and to show them through an outage.": "%1 de chiffres conservés, pour ouvrir les mois aussitôt et les montrer pendant une panne.",
    "The back office at %1 did not answer for %2: --offline exports its figures kept on this computer, fetched %3": "Le back-office à %1 n'a pas répondu pour %2 : --offline exporte ses chiffres conservés sur cet ordinateur, récupérés le %3",
    "%1 is not kept on this computer: export it once without --offline": "%1 n'est pas conservé sur cet ordinateur : exportez-le une fois sans --offline",
    "Figures of": "Chiffres du",
    "Save": "Enregistrer",
    "Filter ingredients": "Filtrer les ingrédients",
    "Save as PDF": "Enregistrer en PDF",
    "Printed on %1": "Imprimé le %1",
    "Download spreadsheet": "Télécharger le classeur",
    "View": "Vue",
    "Month": "Mois",
    "Exported": "Exporté le",
    "Clear the filter": "Effacer le filtre",
    "elevated": "élevé",
    "critical": "critique",
    "no figure": "aucun chiffre",
    "chosen": "choisi",
    "can be chosen": "peut être choisi",
    "Go to %1": "Aller à %1",
    "Activation code: %1": "Code d'activation : %1",
    "Time left: %1": "Temps restant : %1",
    "No ingredient matches": "Aucun ingrédient ne correspond",
    "Total of the whole section, ingredients hidden by the filter included":
        "Total de toute la section, ingrédients masqués par le filtre compris",
    "Download CSV": "Télécharger CSV",
    "Export completed": "Export terminé",
    "Export cancelled": "Export annulé",
    "Export failed: %1": "Échec de l'export : %1",
    "No data for this period": "Aucune donnée pour cette période",
    "Select an ingredient to view details": "Sélectionner un ingrédient pour voir le détail",
    "Ingredients": "Ingrédients",
    "Visits": "Visites",
    "avg/vis": "moy/vis",
    "new this month": "nouveau ce mois-ci",
    "vs %1": "par rapport à %1",
    "previous month %1": "mois précédent %1",
    "No data": "Aucune donnée",
    "Could not load": "Échec du chargement",
    "Loading…": "Chargement…",
    "Loading Error": "Erreur de chargement",
    "Total": "Total",
    "Mon": "Lun",
    "Tue": "Mar",
    "Wed": "Mer",
    "Thu": "Jeu",
    "Fri": "Ven",
    "Sat": "Sam",
    "Sun": "Dim",
    "Are you sure you want to logout?": "Voulez-vous vraiment vous déconnecter ?",
    "Copy": "Copier",
    "Send": "Envoyer",
    "Email copied": "Email copié",
    "Desktop application for viewing and analyzing ingredient consumption of coffee machines. Track refills by machine, by operator, and export your data to CSV.":
        "Application desktop pour consulter et analyser les consommations d'ingrédients des machines à café. Suivez les rechargements par machine, par opérateur, et exportez vos données en CSV.",
    "No network connection": "Pas de connexion réseau",
    "Server unavailable": "Serveur indisponible",
    "Check your internet connection and try again.": "Vérifiez votre connexion internet et réessayez.",
    "We're sorry, the server is temporarily unavailable. It will be back online very soon.":
        "Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible très bientôt.",
    "Forecast": "Prévisions",
    "Next month's refills, from the last two years": "Les recharges du mois prochain, d'après les deux dernières années",
    "Expected": "Prévu",
    "80 % interval": "Intervalle à 80 %",
    "Last month": "Dernier mois",
    "Same month last year": "Même mois l'an dernier",
    "Actual": "Réel",
    "%1: no forecast": "%1 : pas de prévision",
    "%1: expected %2, 80 % interval %3": "%1 : prévu %2, intervalle à 80 % %3",
    "last month %1": "dernier mois %1",
    "same month last year %1": "même mois l'an dernier %1",
    "actual %1": "réel %1",
    "%1: no figures": "%1 : pas de chiffres",
    "%1, forecast: %2 (80 %: %3 – %4)": "%1, prévision : %2 (80 % : %3 – %4)",
    "Forecast for %1": "Prévisions pour %1",
    "No track record yet: too few complete months before this one": "Pas encore de bilan : trop peu de mois complets avant celui-ci",
    "Off by %1 % over the last month (the same month last year: %2 %)": "Écart de %1 % sur le dernier mois (même mois l'an dernier : %2 %)",
    "Off by %1 % over the last month": "Écart de %1 % sur le dernier mois",
    "Off by %1 % on average over the last %2 months (the same month last year: %3 %)": "Écart moyen de %1 % sur les %2 derniers mois (même mois l'an dernier : %3 %)",
    "Off by %1 % on average over the last %2 months": "Écart moyen de %1 % sur les %2 derniers mois",
    "Month forecast": "Mois prévu",
    "Months not read": "Mois non lus",
    "No forecast for this month": "Aucune prévision pour ce mois",
    "From the %1 months up to %2": "D'après les %1 mois jusqu'à %2",
    "Filter by ingredient": "Filtrer par ingrédient",
    "Expected quantity and the range that holds 8 months out of 10": "Quantité prévue et fourchette où tombent 8 mois sur 10",
    "%1 expected (80 %: %2)": "%1 prévus (80 % : %2)",
    "No ingredient matches the filter": "Aucun ingrédient ne correspond au filtre",
    "Forecast per ingredient": "Prévisions par ingrédient",
    "Low (80 %)": "Bas (80 %)",
    "High (80 %)": "Haut (80 %)",
    "Last year": "L'an dernier",
}


def key(context: str, message: ET.Element) -> tuple:
    return (context, message.findtext("source"), message.findtext("comment"))


def texts_in_sources() -> dict[tuple, tuple[str, ET.Element]]:
    """What lupdate finds under src/: each text's key, its source file and its message element."""
    with tempfile.TemporaryDirectory() as tmp:
        catalogue = pathlib.Path(tmp) / "sources.ts"
        subprocess.run([LUPDATE, "-silent", "-locations", "absolute", "-extensions", "cpp,h,qml,js",
                        "-I", str(ROOT / "src"),
                        str(ROOT / "src"), "-ts", str(catalogue)], check=True)
        found = {}
        for context in ET.parse(catalogue).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                location = message.find("location")
                source = pathlib.Path(location.get("filename")) if location is not None else None
                if source is not None and not source.is_absolute():
                    source = (catalogue.parent / source).resolve()
                found[key(name, message)] = (str(source.relative_to(ROOT)) if source else "", message)
        return found


def area_of(source_file: str) -> str:
    folders = [f for f in AREAS if source_file.startswith(f + "/")]
    return AREAS[max(folders, key=len)] if folders else "consumption.ts"


def update(files: list[pathlib.Path]) -> None:
    """Brings the catalogues in step with the sources: adds what is missing, drops what is gone."""
    found = texts_in_sources()
    trees = {path.name: ET.parse(path) for path in files}
    changed = set()
    held = set()
    for name, tree in trees.items():
        for context in list(tree.getroot().iter("context")):
            context_name = context.findtext("name")
            for message in list(context.iter("message")):
                translation = message.find("translation")
                gone = translation is not None and translation.get("type") in ("obsolete", "vanished")
                if gone or key(context_name, message) not in found:
                    print(f"{name}: dropped {context_name} / {message.findtext('source')!r}")
                    context.remove(message)
                    changed.add(name)
                else:
                    held.add(key(context_name, message))
            if context.find("message") is None:
                tree.getroot().remove(context)
    for text_key, (source_file, message) in found.items():
        if text_key in held:
            continue
        context_name = text_key[0]
        home = next((n for n, t in trees.items()
                     if any(c.findtext("name") == context_name for c in t.getroot().iter("context"))),
                    area_of(source_file))
        if home not in trees:
            print(f"{context_name} / {text_key[1]!r}: no catalogue {home} to add it to")
            continue
        root = trees[home].getroot()
        context = next((c for c in root.iter("context") if c.findtext("name") == context_name), None)
        if context is None:
            context = ET.SubElement(root, "context")
            ET.SubElement(context, "name").text = context_name
        added = ET.SubElement(context, "message")
        for part in ("source", "comment"):
            if message.find(part) is not None:
                ET.SubElement(added, part).text = message.findtext(part)
        ET.SubElement(added, "translation", {"type": "unfinished"})
        print(f"{home}: added {context_name} / {text_key[1]!r}")
        changed.add(home)
    for path in files:
        if path.name in changed:
            write(trees[path.name], path)


def write(tree: ET.ElementTree, path: pathlib.Path) -> None:
    ET.indent(tree, space="    ")
    with open(path, "wb") as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="utf-8", xml_declaration=False)
        out.write(b"\n")


def fill(path: pathlib.Path) -> list[str]:
    tree = ET.parse(path)
    tree.getroot().set("language", "fr")
    tree.getroot().set("sourcelanguage", "en")
    missing = []
    changed = False
    for message in tree.iter("message"):
        source = message.findtext("source")
        translation = message.find("translation")
        if translation is None or translation.get("type") not in ("unfinished", None):
            continue
        if translation.get("type") is None and translation.text:
            continue
        if source in GLOSSARY:
            translation.text = GLOSSARY[source]
            translation.attrib.pop("type", None)
            changed = True
        else:
            missing.append(source)
    if changed:
        write(tree, path)
    return missing


if __name__ == "__main__":
    arguments = sys.argv[1:]
    files = [pathlib.Path(p) for p in arguments if p != "--update"]
    if "--update" in arguments or not files:
        files = sorted((ROOT / "i18n" / "fr").glob("*.ts"))
    if "--update" in arguments:
        update(files)
    for ts in files:
        for source in fill(ts):
            print(f"{ts.name}: no French text for {source!r}")
