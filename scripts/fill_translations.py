#!/usr/bin/env python3
"""Fills unfinished French translations in i18n/fr/*.ts from the glossary below.

The glossary is the single place where the French form of each English text is written; run this
after `lupdate` has added new texts. A text missing from the glossary stays unfinished, and the
translations test then fails, naming it.
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

GLOSSARY = {
    "Unusual refills": "Remplissages inhabituels",
    "Reading month %1 of %2": "Lecture du mois %1 sur %2",
    "%1 pairs looked at · %2 left out for too few visits": "%1 paires examinées · %2 écartées faute de visites",
    "Months that could not be read, left out of the history: %1": "Mois qui n'ont pas pu être lus, absents de l'historique : %1",
    "No unusual refills this month": "Aucun remplissage inhabituel ce mois-ci",
    "Operator": "Opérateur",
    "Ingredient": "Ingrédient",
    "Per visit": "Par visite",
    "Usual": "Habituel",
    "Change": "Écart",
    "%1 pairs looked at · %2 left out for too few visits · %3 without anything to compare with": "%1 paires examinées · %2 écartées faute de visites · %3 sans rien à quoi les comparer",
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
}


def fill(path: pathlib.Path) -> list[str]:
    tree = ET.parse(path)
    tree.getroot().set("language", "fr")
    tree.getroot().set("sourcelanguage", "en")
    missing = []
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
        else:
            missing.append(source)
    ET.indent(tree, space="    ")
    with open(path, "wb") as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="utf-8", xml_declaration=False)
        out.write(b"\n")
    return missing


if __name__ == "__main__":
    root = pathlib.Path(__file__).resolve().parent.parent / "i18n" / "fr"
    files = [pathlib.Path(p) for p in sys.argv[1:]] or sorted(root.glob("*.ts"))
    for ts in files:
        for source in fill(ts):
            print(f"{ts.name}: no French text for {source!r}")
